// The page and line indicator beside the result text: one caret move in a
// result of about 50 pages, as the editor's tools follow it (goal under
// 16 ms).
#include "editor/editor_tools.h"
#include "platform/forms/controls.h"
#include "platform/richtext/richtextbox.h"
#include "platform/settings/settings.h"

#include "support/bench_support.h"
#include "support/fifty_page_result.h"

#include <QTemporaryDir>

namespace {

void BM_CaretMoveInFiftyPages(benchmark::State &state)
{
    QTemporaryDir settings;
    platform::SetSettingsRoot(settings.path());
    platform::RichTextBox box;
    box.resize(785, 600);
    platform::Label page(nullptr), line(nullptr);
    editor::EditorTools tools(&box, {});
    tools.AttachIndicator(&page, &line);
    box.SetTextRTF(QString::fromLatin1(benchsupport::FiftyPageResult()));
    box.show();
    const int length = box.TextLength();
    int at = 0;
    for (auto _ : state) {
        at = (at + 7919) % length; // a different place each time, anywhere in the text
        box.SetSelStart(at);
    }
    state.SetLabel(QStringLiteral("page %1, line %2").arg(page.Caption(), line.Caption()).toStdString());
    platform::SetSettingsRoot({});
}
BENCHMARK(BM_CaretMoveInFiftyPages)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return benchsupport::RunHeadless(argc, argv);
}

#pragma once
// The editor's tests: the program on an empty server, the user's settings in
// the test's folder, and the editor's seams put back after each test.

#include "editor/dictation.h"
#include "editor/table_dialog.h"
#include "editor/table_insert.h"
#include "editor_host.h"
#include "platform/settings/settings.h"
#include "support/program_fixture.h"

class EditorTest : public ProgramTest {
protected:
    EditorTest()
    {
        platform::SetSettingsRoot(dir.filePath(QStringLiteral("settings")));
        reset();
    }
    ~EditorTest() override { reset(); }
    static void reset()
    {
        editor::SetTableBuilder({});
        editor::SetRecognizerFactory({});
        editor::TableAnswer = {};
    }
    frmEditorHost &host() { return ui::Open<frmEditorHost>(); }
    platform::RichTextBox &text() { return *host().txtInterpretation; }
    void setLinesPerPage(const QString &value)
    {
        platform::SaveSetting(QStringLiteral("KESTRARADIOLOGY"), QStringLiteral("RESULTENTRY"),
                              QStringLiteral("TOTALLINEBREAKSPERPAGE"), value);
    }
};

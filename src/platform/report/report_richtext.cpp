// Rich text of result fields: stored RTF (as the result editors save it, read
// by the rich-text codec), HTML or plain text.
#include "platform/report/report_layout.h"
#include "platform/richtext/rtf_codec.h"

#include <QStringDecoder>
#include <QTextDocument>

namespace platform::reporting {

namespace {

bool looksLikeRtf(const QString &s)
{
    return s.trimmed().startsWith(QLatin1String("{\\rtf"));
}

} // namespace

QString richTextToHtml(const QString &stored)
{
    if (looksLikeRtf(stored)) {
        QTextDocument doc;
        rtf::read(stored, &doc);
        return doc.toHtml();
    }
    if (Qt::mightBeRichText(stored)) return stored;
    return stored.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
}

void loadRichText(const QString &stored, QTextDocument *doc)
{
    if (looksLikeRtf(stored)) {
        // Keep the report's font for text the RTF leaves unformatted.
        const QFont font = doc->defaultFont();
        rtf::read(stored, doc);
        doc->setDefaultFont(font);
        return;
    }
    doc->setHtml(richTextToHtml(stored));
}

std::unique_ptr<rtf::PartReader> startRichText(const QString &stored, QTextDocument *doc, int items)
{
    if (!looksLikeRtf(stored)) {
        loadRichText(stored, doc);
        return nullptr;
    }
    auto reader = std::make_unique<rtf::PartReader>(rtf::fromString(stored), doc);
    reader->readMore(items);
    return reader;
}

QString richTextToPlain(const QString &stored)
{
    QTextDocument doc;
    loadRichText(stored, &doc);
    return doc.toPlainText();
}

} // namespace platform::reporting

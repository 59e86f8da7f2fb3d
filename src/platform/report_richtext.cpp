// Rich text of result fields: stored RTF (as the result editors save it),
// HTML or plain text, turned into what Qt's text document reads. This is a
// reader of the common RTF subset (paragraphs, bold, italic, underline,
// character escapes); a complete rich-text codec replaces richTextToHtml.
#include "platform/report_layout.h"

#include <QStringDecoder>
#include <QTextDocument>

namespace platform::reporting {

namespace {

// Turns a stored field into HTML by choosing one of three paths: RTF is scanned in a single pass,
// text Qt takes for rich text goes through unchanged, and anything else is escaped. The RTF scan
// keeps a stack of formatting states, one per open brace group, and gathers characters into runs
// that share a format, each written out as one tagged piece. The plain-text reading goes through
// the same conversion, so both results come from one interpretation of the field.
bool looksLikeRtf(const QString &s)
{
    return s.trimmed().startsWith(QLatin1String("{\\rtf"));
}

QString rtfToHtml(const QString &rtf)
{
    struct State {
        bool bold = false, italic = false, underline = false, skip = false;
        int unicodeSkip = 1;
    };
    std::vector<State> stack{State{}};
    QString html;
    QString run;
    State runState;
    // Escapes before adding tags, so markup characters in the text stay text. A bold italic "x"
    // becomes <i><b>x</b></i>.
    auto flush = [&]() {
        if (run.isEmpty()) return;
        QString t = run.toHtmlEscaped();
        if (runState.bold) t = QStringLiteral("<b>") + t + QStringLiteral("</b>");
        if (runState.italic) t = QStringLiteral("<i>") + t + QStringLiteral("</i>");
        if (runState.underline) t = QStringLiteral("<u>") + t + QStringLiteral("</u>");
        html += t;
        run.clear();
    };
    auto emitText = [&](const QString &text) {
        const State &st = stack.back();
        if (st.skip) return;
        // The pending run must be flushed while runState still holds its old format; only then
        // does the new state take over.
        if (st.bold != runState.bold || st.italic != runState.italic || st.underline != runState.underline) {
            flush();
            runState = st;
        }
        run += text;
    };
    auto lineBreak = [&](const char *tag) {
        if (stack.back().skip) return;
        flush();
        html += QString::fromLatin1(tag);
    };
    int pendingSkip = 0;
    const qsizetype n = rtf.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = rtf[i];
        if (c == QLatin1Char('{')) {
            // The group starts with a copy of the outer state, so its changes, skip included,
            // reach nested groups and end at its closing brace.
            stack.push_back(stack.back());
            // Destinations that hold no text of the document.
            static const char *skipped[] = {"\\fonttbl", "\\colortbl", "\\stylesheet", "\\info",
                                            "\\pict",    "\\*",        "\\header",     "\\footer"};
            for (const char *d : skipped) {
                if (rtf.mid(i + 1, qsizetype(strlen(d))) == QLatin1String(d)) stack.back().skip = true;
            }
            continue;
        }
        if (c == QLatin1Char('}')) {
            // The bottom state stays even with surplus closing braces, because stack.back() is
            // read throughout.
            if (stack.size() > 1) stack.pop_back();
            continue;
        }
        // Raw line ends are only layout of the RTF source; breaks in the text come from \par and
        // \line.
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) continue;
        if (c != QLatin1Char('\\')) {
            if (pendingSkip > 0) {
                --pendingSkip;
                continue;
            }
            emitText(QString(c));
            continue;
        }
        if (i + 1 >= n) break;
        const QChar next = rtf[i + 1];
        if (next == QLatin1Char('\\') || next == QLatin1Char('{') || next == QLatin1Char('}')) {
            emitText(QString(next));
            ++i;
            continue;
        }
        if (next == QLatin1Char('\'')) {
            bool ok = false;
            const int code = rtf.mid(i + 2, 2).toInt(&ok, 16);
            // Together with the loop's own increment this passes all four characters of an escape
            // such as \'e9, which decodes to é.
            i += 3;
            if (pendingSkip > 0) {
                --pendingSkip;
                continue;
            }
            if (ok) {
                const char byte = char(code);
                auto decode = QStringDecoder("Windows-1252");
                emitText(decode.isValid() ? QString(decode(QByteArray(1, byte))) : QString(QChar(code)));
            }
            continue;
        }
        if (!next.isLetter()) {
            if (next == QLatin1Char('~')) emitText(QString(QChar(0xA0)));
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        while (j < n && rtf[j].isLetter())
            ++j;
        const QString word = rtf.mid(i + 1, j - i - 1);
        qsizetype k = j;
        if (k < n && (rtf[k] == QLatin1Char('-') || rtf[k].isDigit())) {
            ++k;
            while (k < n && rtf[k].isDigit())
                ++k;
        }
        const QString numText = rtf.mid(j, k - j);
        const bool hasNum = !numText.isEmpty();
        const int num = numText.toInt();
        if (k < n && rtf[k] == QLatin1Char(' ')) ++k;
        // The loop's increment then lands on k. For "\b0 x" the number is 0, the delimiting space
        // is swallowed and reading resumes at x.
        i = k - 1;
        State &st = stack.back();
        if (word == QLatin1String("b"))
            st.bold = !hasNum || num != 0;
        else if (word == QLatin1String("i"))
            st.italic = !hasNum || num != 0;
        else if (word == QLatin1String("ul"))
            st.underline = !hasNum || num != 0;
        else if (word == QLatin1String("ulnone"))
            st.underline = false;
        else if (word == QLatin1String("plain"))
            st.bold = st.italic = st.underline = false;
        else if (word == QLatin1String("par"))
            lineBreak("<br>");
        else if (word == QLatin1String("line"))
            lineBreak("<br>");
        else if (word == QLatin1String("tab"))
            emitText(QStringLiteral("\t"));
        else if (word == QLatin1String("uc"))
            st.unicodeSkip = num;
        else if (word == QLatin1String("u")) {
            emitText(QString(QChar(char16_t(num < 0 ? num + 65536 : num))));
            pendingSkip = st.unicodeSkip;
        }
    }
    // The last run has no later format change or break to push it out.
    flush();
    return html;
}

} // namespace

QString richTextToHtml(const QString &stored)
{
    if (looksLikeRtf(stored)) return rtfToHtml(stored);
    if (Qt::mightBeRichText(stored)) return stored;
    // Escaping comes first, or the inserted <br> tags would be escaped too: "a<b" becomes
    // "a&lt;b".
    return stored.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
}

QString richTextToPlain(const QString &stored)
{
    QTextDocument doc;
    doc.setHtml(richTextToHtml(stored));
    return doc.toPlainText();
}

} // namespace platform::reporting

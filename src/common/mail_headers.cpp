#include "common/mail_headers.h"

#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <vector>

namespace common::mail {

namespace {

// A line should end by here; a field folds at the last blank before it.
constexpr int LineLength = 78;
// A line holding an encoded word ends by here (RFC 2047 section 2).
constexpr int EncodedLineLength = 76;
// What an encoded word holds besides its text: "=?UTF-8?B?" and "?=".
constexpr int EncodedWordFrame = 12;
// An encoded word at its longest: "=?UTF-8?B?" with 60 characters of
// Base64 (45 bytes of UTF-8) and "?=" make 72.
constexpr int EncodedBytes = 45;
// A word written as it stands at most this long: longer, it would make a
// line that cannot be folded.
constexpr int PlainWord = 75;

bool isControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f);
}

bool printableAscii(const QString &word)
{
    for (const QChar c : word)
        if (c.unicode() < 0x21 || c.unicode() > 0x7e) return false;
    return true;
}

// The text in encoded words, each at most 75 characters and holding whole
// characters (RFC 2047 section 5); the first holds at most `firstBytes`
// bytes, to fit beside what its line holds before it.
std::vector<QByteArray> encodedWords(const QString &text, int firstBytes = EncodedBytes)
{
    std::vector<QByteArray> words;
    QByteArray bytes;
    auto flush = [&] {
        if (bytes.isEmpty()) return;
        words.push_back("=?UTF-8?B?" + bytes.toBase64() + "?=");
        bytes.clear();
    };
    for (const char32_t c : text.toUcs4()) {
        const QByteArray one = QString::fromUcs4(&c, 1).toUtf8();
        if (bytes.size() + one.size() > (words.empty() ? firstBytes : EncodedBytes)) flush();
        bytes += one;
    }
    flush();
    return words;
}

// "Name:" and the pieces, one blank before each, a line folded before a
// piece that would pass the line's length (76 on a line holding an encoded
// word).
QByteArray folded(const QString &name, const std::vector<QByteArray> &pieces)
{
    QByteArray field = name.toLatin1() + ':';
    qsizetype line = field.size();
    bool lineEncoded = false;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const bool encoded = pieces[i].startsWith("=?");
        const int limit = (encoded || lineEncoded) ? EncodedLineLength : LineLength;
        if (i > 0 && line + 1 + pieces[i].size() > limit) {
            field += "\r\n";
            line = 0;
            lineEncoded = false;
        }
        field += ' ' + pieces[i];
        line += 1 + pieces[i].size();
        lineEncoded = lineEncoded || encoded;
    }
    return field;
}

} // namespace

qsizetype ControlCharacterAt(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (isControl(text[i].unicode())) return i;
    return -1;
}

QString Visible(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (!isControl(c.unicode())) {
            out += c;
            continue;
        }
        switch (c.unicode()) {
        case 0x00:
            out += QStringLiteral("[NUL]");
            break;
        case 0x09:
            out += QStringLiteral("[TAB]");
            break;
        case 0x0a:
            out += QStringLiteral("[LF]");
            break;
        case 0x0d:
            out += QStringLiteral("[CR]");
            break;
        default:
            out += QStringLiteral("[U+%1]").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
        }
    }
    return out;
}

QByteArray UnstructuredField(const QString &name, const QString &text)
{
    static const QRegularExpression controls(QStringLiteral("[\\x{0}-\\x{1f}\\x{7f}-\\x{9f}]+"));
    static const QRegularExpression blanks(QStringLiteral(" +"));
    QString line = text;
    line.replace(controls, QStringLiteral(" "));
    while (line.startsWith(QLatin1Char(' ')))
        line.remove(0, 1);
    while (line.endsWith(QLatin1Char(' ')))
        line.chop(1);

    // The words and the blanks between them.
    struct Word {
        QString text;
        bool encoded;
        QString blanksAfter;
    };
    std::vector<Word> words;
    qsizetype from = 0;
    while (from < line.size()) {
        const QRegularExpressionMatch gap = blanks.match(line, from);
        const qsizetype end = gap.hasMatch() ? gap.capturedStart() : line.size();
        const QString word = line.mid(from, end - from);
        words.push_back(
            {word, !printableAscii(word) || word.contains(QLatin1String("=?")) || word.size() > PlainWord,
             gap.hasMatch() ? gap.captured() : QString()});
        from = gap.hasMatch() ? gap.capturedEnd() : line.size();
    }
    // Two blanks or more are kept only inside an encoded word: folding
    // there would leave a line of blanks.
    for (std::size_t i = 0; i + 1 < words.size(); ++i)
        if (words[i].blanksAfter.size() > 1) words[i].encoded = words[i + 1].encoded = true;

    // Encoded words next to each other are read as one text, the blanks
    // between them dropped: a run of them is encoded whole, its blanks in it.
    std::vector<QByteArray> pieces;
    for (std::size_t i = 0; i < words.size();) {
        if (!words[i].encoded) {
            pieces.push_back(words[i++].text.toLatin1());
            continue;
        }
        QString run = words[i].text;
        while (i + 1 < words.size() && words[i + 1].encoded) {
            run += words[i].blanksAfter + words[i + 1].text;
            ++i;
        }
        ++i;
        // A run that begins the field shares its first line with "Name: ":
        // its first word is made short enough to fit there, "Subject: " and
        // an encoded word at its longest making 81 characters.
        int firstBytes = EncodedBytes;
        if (pieces.empty()) {
            const qsizetype room = EncodedLineLength - (name.size() + 2) - EncodedWordFrame;
            firstBytes = int(std::clamp<qsizetype>(room / 4 * 3, 3, EncodedBytes));
        }
        for (QByteArray &w : encodedWords(run, firstBytes))
            pieces.push_back(std::move(w));
    }
    return folded(name, pieces);
}

QByteArray AddressField(const QString &name, const QStringList &addresses)
{
    std::vector<QByteArray> pieces;
    for (qsizetype i = 0; i < addresses.size(); ++i)
        pieces.push_back(addresses[i].toUtf8() + (i + 1 < addresses.size() ? "," : ""));
    return folded(name, pieces);
}

QByteArray DateField(const QString &name, const QDateTime &when)
{
    static const char *const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate day = when.date();
    const QTime time = when.time();
    const int offset = when.offsetFromUtc() / 60;
    const int away = offset < 0 ? -offset : offset;
    auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    const QString value =
        QLatin1String(days[day.dayOfWeek() - 1]) + QStringLiteral(", ") + QString::number(day.day()) +
        QLatin1Char(' ') + QLatin1String(months[day.month() - 1]) + QLatin1Char(' ') +
        QString::number(day.year()) + QLatin1Char(' ') + two(time.hour()) + QLatin1Char(':') +
        two(time.minute()) + QLatin1Char(':') + two(time.second()) + QLatin1Char(' ') +
        (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) + two(away / 60) + two(away % 60);
    return folded(name, {value.toLatin1()});
}

QByteArray MessageIdField(const QString &name, const QString &sender)
{
    static const QRegularExpression hostName(QStringLiteral(
        "^[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)*$"));
    QString domain = sender.trimmed().section(QLatin1Char('@'), -1);
    if (!sender.contains(QLatin1Char('@')) || !hostName.match(domain).hasMatch())
        domain = QStringLiteral("localhost");
    const QString id = QLatin1Char('<') + QUuid::createUuid().toString(QUuid::WithoutBraces) +
                       QLatin1Char('@') + domain + QLatin1Char('>');
    return folded(name, {id.toLatin1()});
}

} // namespace common::mail

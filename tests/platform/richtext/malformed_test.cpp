// Malformed and mutated input: the reader keeps what it can read, never
// crashes or hangs, and whatever it read is written back as sound RTF.
#include "document_dump.h"
#include "platform/richtext/rtf_codec.h"

#include <QDir>
#include <QFile>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <random>

using richtext_test::dumpDocument;

namespace {

// Tells whether the text is plain ASCII without NUL and its groups close. The character after a
// backslash is skipped, so in "{a\}}" the depth goes 1, then 0, and the text passes. A closing
// brace that comes too early fails at once, which rejects "}{" although its count ends at 0. The
// text must hold no raw \bin data, since braces in it would be counted.
bool balanced(const QByteArray &rtf)
{
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (static_cast<unsigned char>(rtf[i]) >= 0x80 || rtf[i] == 0) return false;
        if (rtf[i] == '\\')
            ++i;
        else if (rtf[i] == '{')
            ++depth;
        else if (rtf[i] == '}' && --depth < 0)
            return false;
    }
    return depth == 0;
}

// Reads, writes and reads again; the document must survive the second trip.
void expectSurvives(const QByteArray &data, const std::string &what)
{
    // The yardstick is what the first read made of the data, not the data itself: malformed input
    // may lose content there, but writing and reading must then lose nothing more.
    QTextDocument doc;
    platform::rtf::read(data, &doc);
    const QByteArray written = platform::rtf::write(doc);
    // A failed ASSERT leaves only this helper, not the test that called it, so a caller that wants
    // to stop has to ask HasFatalFailure.
    ASSERT_TRUE(balanced(written)) << what;
    QTextDocument again;
    platform::rtf::read(written, &again);
    ASSERT_EQ(dumpDocument(doc).toStdString(), dumpDocument(again).toStdString()) << what;
}

} // namespace

TEST(RtfMalformed, KeepsWhatIsReadable)
{
    // A reader that called itself for each group would risk running out of stack here. The
    // expected "ab" leaves out the x at the bottom, while the b after the closing braces must
    // still come through.
    const QByteArray deep = "{\\rtf1 a" + QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + "b}";
    QByteArray garbage = "{\\rtf1 ";
    // The fixed seed makes the garbage the same on each run.
    std::mt19937 rng(7);
    for (int i = 0; i < 4000; ++i)
        garbage.append(char(rng() & 0xFF));
    // The NUL case gives its length, 11, because a QByteArray made from the bare literal would end
    // at the NUL. A binary count beyond the end swallows the rest, closing brace included, and a
    // negative one takes nothing.
    struct Case {
        const char *name;
        QByteArray rtf;
        const char *text; // the readable text, or nullptr when anything goes
    } cases[] = {
        {"unclosed groups", "{\\rtf1 {\\b bold {\\i both", "bold both"},
        {"text after the last brace", "{\\rtf1 a}}} b", "a"},
        {"truncated hex escape", "{\\rtf1 ab\\'4", "ab"},
        {"hex escape at the end", "{\\rtf1 ab\\'", "ab"},
        {"bad hex escape", "{\\rtf1 a\\'zzb}", "ab"},
        {"backslash at the end", "{\\rtf1 ab\\", "ab"},
        {"missing font table", "{\\rtf1 \\f5\\fs20 text}", "text"},
        {"missing colour", "{\\rtf1 {\\colortbl;\\red1;}\\cf9 text}", "text"},
        {"deep nesting", deep, "ab"},
        {"huge binary count", "{\\rtf1 a\\bin999999999 abc}", "a"},
        {"negative binary count", "{\\rtf1 a\\bin-5 b}", "ab"},
        {"truncated picture", "{\\rtf1 a{\\pict\\pngblip 89504e47", nullptr},
        {"picture in a picture", "{\\rtf1 {\\pict\\pngblip{\\pict 00}12}z}", "\ufffcz"},
        {"odd unicode", "{\\rtf1 \\u \\u-99999999999 \\uc-5 \\u65 A\\uc9999 \\u66 BCD}", nullptr},
        {"long control word", "{\\rtf1 \\" + QByteArray(10000, 'a') + " ok}", "ok"},
        {"long number", "{\\rtf1 \\fs99999999999999999999 ok}", "ok"},
        {"table words out of place",
         "{\\rtf1 \\cell\\row\\cell\\intbl x\\row \\cellx-5\\cellx99999999 y\\cell}", nullptr},
        {"row without definition", "{\\rtf1 \\intbl a\\cell b\\cell\\row\\pard after}", nullptr},
        {"NUL bytes", QByteArray("{\\rtf1 a\0b}", 11), "ab"},
        {"only a header", "{\\rtf1", ""},
        {"binary garbage", garbage, nullptr},
        {"font table never closed", "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Tim", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        // Each case starts with the RTF header, and that is enough for read() to have to report
        // success, whatever follows.
        EXPECT_TRUE(platform::rtf::read(c.rtf, &doc));
        if (c.text) {
            // The raw text separates paragraphs with U+2029; they become newlines so that an
            // expected text can be written as an ordinary string.
            QString text = doc.toRawText();
            text.replace(QChar(0x2029), u'\n');
            EXPECT_EQ(text.toStdString(), QString::fromUtf8(c.text).toStdString());
        }
        expectSurvives(c.rtf, c.name);
    }
}

TEST(RtfMalformed, RandomMutationsOfTheCorpus)
{
    QList<QByteArray> seeds;
    const QDir dir(QStringLiteral(RAD_SOURCE_DIR "/tests/platform/richtext/corpus"));
    for (const QString &name : dir.entryList({"*.rtf"}, QDir::Files)) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        seeds.append(f.readAll());
    }
    // Without seeds the choice of one below would divide by zero, and a wrong corpus path would go
    // unnoticed.
    ASSERT_FALSE(seeds.isEmpty());
    // The backslash stands here twice, so it is drawn twice as often as any other character. The
    // draw uses sizeof less one to leave out the closing NUL.
    static const char kTokens[] = "{}\\\\'0123456789abcdef-*;u ";
    // Whole control words are inserted as well, since single random bytes would seldom spell one.
    static const char *kWords[] = {"\\par",      "\\cell", "\\row",   "\\intbl",  "\\trowd",
                                   "\\cellx500", "\\pict", "\\'",     "\\u",      "\\bin3",
                                   "{\\*",       "\\pard", "\\plain", "\\pntext", "\\b"};
    // RTF_FUZZ_ROUNDS and RTF_FUZZ_SEED let a longer search run by hand.
    const int rounds =
        qEnvironmentVariableIsSet("RTF_FUZZ_ROUNDS") ? qEnvironmentVariableIntValue("RTF_FUZZ_ROUNDS") : 1500;
    // With the default seed a plain run repeats the same mutations, so a failing round can be run
    // again with the same build and corpus.
    std::mt19937 rng(qEnvironmentVariableIsSet("RTF_FUZZ_SEED")
                         ? quint32(qEnvironmentVariableIntValue("RTF_FUZZ_SEED"))
                         : 20261212u);
    for (int round = 0; round < rounds; ++round) {
        // Each round starts from an unchanged corpus file, so damage does not pile up over the
        // rounds.
        QByteArray data = seeds[int(rng() % seeds.size())];
        const int edits = 1 + int(rng() % 6);
        // An edit can empty the data, for example a truncation at 0, and the position below is
        // taken modulo its size.
        for (int e = 0; e < edits && !data.isEmpty(); ++e) {
            const qsizetype at = qsizetype(rng() % quint32(data.size()));
            switch (rng() % 6) {
            case 0:
                data[at] = char(rng() & 0xFF);
                break;
            case 1:
                data.insert(at, kTokens[rng() % (sizeof kTokens - 1)]);
                break;
            case 2:
                data.remove(at, qsizetype(rng() % 16));
                break;
            case 3:
                // Copies up to 63 bytes from one place to another, which can double half a group
                // or cut a control word in two.
                data.insert(at, data.mid(qsizetype(rng() % quint32(data.size())), qsizetype(rng() % 64)));
                break;
            case 4:
                data.truncate(at);
                break;
            default:
                data.insert(at, kWords[rng() % (sizeof kWords / sizeof *kWords)]);
                break;
            }
        }
        expectSurvives(data, "round " + std::to_string(round));
        // Stops at the first failing round and prints its mutated input, as the round number alone
        // does not show what was read.
        if (HasFatalFailure()) {
            ADD_FAILURE() << "input: " << data.toStdString();
            return;
        }
    }
}

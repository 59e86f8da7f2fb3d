// Reading a long text a part at a time ends in the document read() makes.
#include "document_dump.h"
#include "platform/richtext/rtf_codec.h"

#include <QDir>
#include <QFile>
#include <QTextDocument>
#include <gtest/gtest.h>

using platform::rtf::PartReader;
using richtext_test::dumpDocument;

namespace {

// Reads the data `items` paragraphs or tables at a time; the steps that
// read the document again from its start are counted.
QString readInParts(const QByteArray &data, int items, int *restarts = nullptr)
{
    // The document is declared before the reader that is given its address, so it is destroyed
    // after it.
    QTextDocument doc;
    PartReader reader(data, &doc);
    int steps = 0;
    while (!reader.atEnd()) {
        // The call to readMore has to stay on the left of the &&: with the null test first, a
        // caller that passes no counter would never read anything. The counter is only added to,
        // so the caller sets it to 0.
        if (reader.readMore(items) == PartReader::Step::Restarted && restarts) ++*restarts;
        EXPECT_LT(++steps, 100000) << "reading makes no progress";
        // EXPECT_LT records the failure but does not leave the loop; this does.
        if (steps >= 100000) break;
    }
    return dumpDocument(doc);
}

QString readWhole(const QByteArray &data)
{
    QTextDocument doc;
    platform::rtf::read(data, &doc);
    return dumpDocument(doc);
}

TEST(PartReader, EveryCorpusDocumentReadInPartsIsTheDocumentReadWhole)
{
    const QDir corpus(QStringLiteral(RAD_SOURCE_DIR "/tests/platform/richtext/corpus"));
    const QStringList files = corpus.entryList({QStringLiteral("*.rtf")});
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        QFile f(corpus.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray data = f.readAll();
        const QString whole = readWhole(data);
        // Different step sizes put the borders between steps at different places in the same file,
        // and none of them may show in the result.
        for (int items : {1, 2, 7, 1000})
            EXPECT_EQ(readInParts(data, items), whole) << name.toStdString() << " by " << items;
    }
}

TEST(PartReader, AFontTableAfterTextReadsTheDocumentAgainFromItsStart)
{
    // The first paragraphs use \f1 before any font table defines it. Read one at a time, they are
    // already in the document when the table arrives, so they have to be read again.
    const QByteArray data = "{\\rtf1\\ansi\\deff0 \\f1\\fs20 first\\par second\\par third\\par"
                            "{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}{\\colortbl;\\red192\\green0\\blue0;}"
                            "\\cf1 fourth\\par fifth\\par}";
    int restarts = 0;
    EXPECT_EQ(readInParts(data, 1, &restarts), readWhole(data));
    // The colour table that follows the font table must not cause a second restart.
    EXPECT_EQ(restarts, 1);
}

TEST(PartReader, KeepsTheDefaultFontAndReadsPlainTextWhole)
{
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("Courier New"), 13));
    PartReader rtf("{\\rtf1\\ansi first\\par second\\par third}", &doc);
    // Making the reader must not read the whole text; after one step only the first paragraph may
    // be there.
    EXPECT_FALSE(rtf.atEnd());
    rtf.readMore(1);
    EXPECT_EQ(doc.defaultFont().pointSize(), 13);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("first"));
    while (!rtf.atEnd())
        rtf.readMore(1);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("first\nsecond\nthird"));

    QTextDocument plain;
    PartReader text("no rich text here\nat all", &plain);
    // Text without an RTF header is complete as soon as the reader is made, with no call to
    // readMore.
    EXPECT_TRUE(text.atEnd());
    EXPECT_EQ(plain.toPlainText(), QStringLiteral("no rich text here\nat all"));
}

} // namespace

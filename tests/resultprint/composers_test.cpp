// The composed sections of a printed result: the exact RTF of each box by
// section and result state, values that print as typed, the site logos and
// the table builder.
#include "resultprint/logos.h"
#include "resultprint/result_document.h"
#include "resultprint/rtf_table.h"

#include "platform/richtext/richtextbox.h"
#include "platform/richtext/rtf_codec.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFormat>
#include <QTextImageFormat>
#include <gtest/gtest.h>

using namespace resultprint;

namespace {

// The head that the composed boxes share. Its outer group is left open on purpose: each expected
// text adds its own body and the closing brace.
const QString A =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fswiss "
    "Arial;}}{\\colortbl ;\\red0\\green0\\blue0;}";
// Starts a signatory box: centred, in the first colour of the table, bold, and 9 points, as \\fs
// counts half points.
const QString OPEN = "\\viewkind4\\uc1\\pard\\qc\\f0\\fs24\\cf1\\b\\fs18 ";
// Ends the line of the name and turns bold off for the title below it.
const QString TITLE = "\\par\\b0 ";
// Ends the line of the title and turns bold on again for the next name in the same box.
const QString NEXT = "\\par\\b\\fs18 ";

// Reads the RTF with the program's own codec, so a test can compare the words without the
// formatting. Each \\par becomes a line break, a closing one too, which is why some expected texts
// end in one.
QString text(const QString &rtf)
{
    QTextDocument doc;
    platform::rtf::read(rtf, &doc);
    return doc.toPlainText();
}

// The three short numbers at the end are the local lines: 4410 is printed for P4, 4420 and 4421
// for NU. The other sections show the main number only.
SiteTexts site()
{
    return {"Quillmere Medical Center", "1200 Quillmere Avenue", "555 0100", "4410", "4420", "4421"};
}

} // namespace

// Section codes are matched with their case: "nu" gets the same general heading as "MM", not that
// of nuclear medicine.
TEST(ResultSections, HeaderBySection)
{
    struct Case {
        QString code, unit, tel;
        // False only for P4, whose unit name already takes two lines. The others get an empty line
        // instead, so that the rule below lands at the same height.
        bool extraLine;
    } cases[] = {
        {"P4",
         "\\par \\plain \\sl-260\\slmult0\\b  \\fs20 POSITRON EMISSION TOMOGRAPHY/COMPUTED TOMOGRAPHY \\par "
         "(PET/CT) "
         "UNIT",
         "\\par Tel. No: 555 0100 local 4410", false},
        {"NU", "\\par \\plain \\sl-260\\slmult0\\b  \\fs20 NUCLEAR MEDICINE DIVISION",
         "\\par Tel. No: 555 0100 local 4420 / 4421", true},
        {"C1", "\\par \\plain \\sl-260\\slmult0\\b  \\fs20 CARDIOVASCULAR CATHETERIZATION AND RADIOLOGY UNIT",
         "\\par Tel # 555 0100", true},
        {"XR", "\\par \\plain \\sl-260\\slmult0\\b  \\fs20 DIAGNOSTIC X-RAY SECTION", "\\par Tel # 555 0100",
         true},
        {"CT", "\\par \\plain \\sl-260\\slmult0\\b  \\fs20 C.T. SCAN SECTION", "\\par Tel # 555 0100", true},
        {"RI", "\\par \\plain \\sl-260\\slmult0\\b  \\fs20 MAGNETIC RESONANCE IMAGING SECTION",
         "\\par Tel # 555 0100", true},
        {"US", "\\par \\plain \\sl-260\\slmult0\\b  \\fs20 ULTRASOUND SECTION", "\\par Tel # 555 0100", true},
        {"MM", "\\par \\plain \\sl-260\\slmult0\\b   \\fs20 RADIOLOGY DEPARTMENT", "\\par Tel # 555 0100",
         true},
        {"nu", "\\par \\plain \\sl-260\\slmult0\\b   \\fs20 RADIOLOGY DEPARTMENT", "\\par Tel # 555 0100",
         true},
    };
    const QString rule = QString(80, '_');
    for (const Case &c : cases) {
        const QString expected =
            A +
            "\\viewkind4\\uc1\\pard\\qc\\sl-320\\slmult0\\f0\\fs22  \\cf1\\b  \\fs24 Quillmere Medical Center"
            "\\par \\sl-60\\slmult0\\fs4\\par \\sl-240\\slmult0\\fs18 1200 Quillmere Avenue" +
            c.tel + c.unit + "\\par MEDICAL IMAGING REPORT" + (c.extraLine ? "\\par " : "") +
            "\\par \\plain\\ul\\fs20\\b " + rule + "\\plain\\par \\sl-1600\\slmult0 " +
            "\\par \\sl-260\\slmult0\\plain\\ul\\fs20\\b " + rule + "\\plain\\par }";
        EXPECT_EQ(ComposeHeader(site(), c.code, true), expected) << c.code.toStdString();
        // The preview shows the header the paper prints.
        EXPECT_EQ(ComposeHeader(site(), c.code, false), expected) << c.code.toStdString();
    }
    // Every header line has its own height; the lines above the upper rule
    // take the same room whatever the section (the PET/CT unit has two).
    for (const QString code : {"XR", "P4"}) {
        QTextDocument doc;
        platform::rtf::read(ComposeHeader(site(), code, true), &doc);
        int upper = 0;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            EXPECT_EQ(b.blockFormat().lineHeightType(), int(QTextBlockFormat::FixedHeight))
                << b.text().toStdString();
            // The first line of underscores is the upper rule; its own height is not part of the
            // sum.
            if (b.text().startsWith('_')) break;
            // The document keeps heights in dots at 96 to the inch and RTF counts 1440 twips to
            // the inch, so one dot is 15 twips.
            upper += qRound(b.blockFormat().lineHeight() * 15);
        }
        // For XR: 320 for the name, 60 for the gap, 240 each for address and telephone, then 260
        // each for unit, report title and empty line, 1640 in all. P4 has a second unit line in
        // place of the empty one and comes to the same.
        EXPECT_EQ(upper, 1640) << code.toStdString();
    }
}

// A name of up to 27 characters stays on one line. From 28 on, the block is built from the
// separate parts: last and first name on the first line, the middle name on the second, indented
// by a tab.
TEST(ResultSections, PatientBlockBreaksLongNames)
{
    const QString name27 = "DELA CRUZ, JUAN MIGUEL PEDR"; // 27 characters
    // Guards the edge itself: if someone edits the sample name, the test stops here instead of
    // checking some other length.
    ASSERT_EQ(name27.size(), 27);
    EXPECT_EQ(ComposePatientInfo(name27, "DELA CRUZ", "JUAN", "MIGUEL", "45", "01/02/1981", "MALE",
                                 "Rita Santos, M.D."),
              A + "\\pard\\ql\\sl-200\\slmult0\\tx1300 \\plain \\fs16\\b NAME\\b0\\tab : " + name27 +
                  "\\par \\b DOB\\b0\\tab : 01/02/1981  \\b AGE:\\b0  45\\par \\b SEX\\b0\\tab : MALE"
                  "\\par \\b REQUESTING\\b0\\tab : Rita Santos, M.D.\\par \\b PHYSICIAN\\b0 \\plain\\par }");
    // One letter more crosses the limit. The birth date and the doctor are empty in this call,
    // which shows that their labels are printed all the same.
    const QString name28 = name27 + "O";
    EXPECT_EQ(text(ComposePatientInfo(name28, "DELA CRUZ", "JUAN", "MIGUEL PEDRO", "45", "", "MALE", ""))
                  .toStdString(),
              "NAME\t: DELA CRUZ, JUAN\n\t  MIGUEL PEDRO\nDOB\t:   AGE: 45\nSEX\t: MALE\nREQUESTING\t: "
              "\nPHYSICIAN\n");
}

// The lines read the same for paper and for preview. The NM-1 passed with the X-ray request
// appears nowhere, as the case number belongs to nuclear medicine only.
TEST(ResultSections, RequestBlockHasOneLabelALine)
{
    for (const bool forPrinting : {true, false}) {
        EXPECT_EQ(
            text(ComposeRequestInfo("123456", "654321", "RM1", "OUT-PATIENT", "XR", "12/09/2026",
                                    "12/10/2026", "12/11/2026", "NM-1", forPrinting)),
            "HOSP.No.\t: 123456\nACCESSION NO.\t: 654321\nROOM NO.\t: RM1\nPATIENT TYPE\t: OUT-PATIENT\n"
            "DATE REQUESTED\t: 12/09/2026\nDATE OF PROCEDURE\t: 12/10/2026\nDATE FINALIZED\t: 12/11/2026\n");
    }
    // A nuclear-medicine request shows its case number in place of the patient type.
    const QString nu =
        text(ComposeRequestInfo("1234567", "7654321", "", "IN-PATIENT", "NU", "", "", "", "NM-77", true));
    EXPECT_TRUE(nu.contains("NucMed Number\t: NM-77\n"));
    EXPECT_FALSE(nu.contains("PATIENT TYPE"));
    // The values line up at a tab stop of 2100 twips, against 1300 in the patient block, as the
    // labels here are longer.
    EXPECT_TRUE(
        ComposeRequestInfo("1", "2", "", "", "XR", "", "", "", "", true)
            .startsWith(A + "\\pard\\ql\\sl-200\\slmult0\\tx2100 \\plain \\fs16\\b HOSP.No.\\b0\\tab : 1"));
}

// Both boxes turn on whether the sign-out date is empty. Empty means a draft: the notice is shown
// and the report ends plainly. Any text at all means signed, even "x", so the value is not checked
// for being a date.
TEST(ResultSections, ResultStateShowsInEndOfReportAndDraftNotice)
{
    EXPECT_EQ(ComposeEndOfReport(""),
              A + "\\viewkind4\\uc1\\pard\\qc\\f0\\fs24\\cf1\\b\\fs18 -END OF REPORT-\\par }");
    EXPECT_EQ(
        ComposeEndOfReport("Dec 10 2026  9:00AM"),
        A + "\\viewkind4\\uc1\\pard\\qc\\f0\\fs24\\cf1\\b\\fs18 -END OF REPORT-\\par **REPORT ELECTRONICALLY "
            "SIGNED OUT**\\par }");
    EXPECT_EQ(text(ComposeDraftNotice("")).trimmed(),
              "*Unofficial Result: This is a Draft Report and will not be used for diagnostic study.");
    // Compared as text because the box may still carry RTF with no words in it.
    EXPECT_EQ(text(ComposeDraftNotice("x")).trimmed(), "");
    EXPECT_EQ(
        ComposePrintDate("12/12/2026"),
        A + "\\viewkind4\\uc1\\pard\\f0\\fs18 \\cf1 PRINT DATE: 12/12/2026 \\Tab\\Tab\\Tab\\Tab\\Tab\\B "
            "RAD-QPF-001C \\B0\\par }");
    EXPECT_TRUE(
        text(ComposeDisclaimer()).startsWith("*The above mentioned report is subjective medical opinion"));
}

// The letters after a name depend on the section and the title. In the X-ray layout the second
// signatory gets RN for "Nurse" and RRT for "radiologic technologist"; P4 prints no letters for
// that name, and NU prints M.D. Both of those replace the title by NUCLEAR MEDICINE PHYSICIAN.
// Where a resident or co-radiologist is empty, the label below goes too, but the line breaks stay
// and keep the layout.
TEST(ResultSections, SignatoryBoxesBySection)
{
    struct Case {
        QString code;
        // In order: the first signatory and the verifier, each as "name|title", then two plain
        // names without a title, the resident and the co-signatory.
        SignatoryValues values;
        QString box4, box5;
    } cases[] = {
        {"XR",
         {"Maria Santos|M.D.", "Paolo Lim|Nurse", "Juan Cruz", "Carla Uy"},
         OPEN + "Juan Cruz\\par\\b0 RESIDENT/FELLOW" + NEXT + "Maria Santos, M.D." + TITLE + "M.D.",
         OPEN + "Paolo Lim, RN" + TITLE + "Nurse" +
             "\\par\\b\\qc\\fs18 Carla Uy\\par\\b0\\fs18 CO-RADIOLOGIST"},
        {"XR",
         {"Maria Santos|M.D.", "Ben Go|radiologic technologist", "", ""},
         OPEN + TITLE + NEXT + "Maria Santos, M.D." + TITLE + "M.D.",
         OPEN + "Ben Go, RRT" + TITLE + "radiologic technologist" + NEXT + "\\par\\b0\\fs18 "},
        {"P4",
         {"Maria Santos|FPCR", "Paolo Lim|Head", "Juan Cruz", "Carla Uy"},
         OPEN + "Maria Santos, M.D." + TITLE + "FPCR" + NEXT + "Paolo Lim" + TITLE +
             "NUCLEAR MEDICINE PHYSICIAN",
         OPEN + "Juan Cruz" + TITLE + "RADIOLOGIST" + NEXT + "Carla Uy\\par\\b0\\fs18 RADIOLOGIST"},
        {"NU",
         {"Maria Santos|FPCR", "Paolo Lim|Nurse", "Juan Cruz", "Carla Uy"},
         OPEN + "Maria Santos, M.D." + TITLE + "FPCR" + OPEN + TITLE,
         OPEN + "Paolo Lim, M.D." + TITLE + "NUCLEAR MEDICINE PHYSICIAN" + NEXT +
             "Carla Uy\\par\\b0\\fs18 CO-RADIOLOGIST"},
        {"NU",
         {"", "  |x", "", ""},
         "\\par\\b  \\fs18 " + TITLE + OPEN + TITLE,
         OPEN + TITLE + NEXT + "\\par\\b0\\fs18 "},
        // A verifier of blanks only counts as present in the general layout.
        {"nu",
         {"|", "  |Doctor", "", ""},
         OPEN + TITLE + NEXT + TITLE,
         OPEN + TITLE + "Doctor" + NEXT + "\\par\\b0\\fs18 "},
    };
    for (const Case &c : cases) {
        ResultDocument doc;
        // Fills both boxes of the document in one call, so a new document is made for each row and
        // nothing is left over from the last.
        ComposeSignatoryBoxes(doc, c.code, c.values);
        EXPECT_EQ(doc.rtf(Signatories), A + c.box4 + "\\par }") << c.code.toStdString();
        EXPECT_EQ(doc.rtf(CoSignatories), A + c.box5 + "\\par }") << c.code.toStdString();
    }
    // A missing "|" part reads empty.
    EXPECT_EQ(SplitNameTitle("Maria").title, "");
    // Even an empty text counts as two parts, so a caller can read name and title without checking
    // first.
    EXPECT_EQ(SplitNameTitle("").parts, 2);
}

// The sample has what RTF would take for its own, braces and a backslash, along with an apostrophe
// and an accented letter. At 18 characters it is short enough not to be broken over two lines.
TEST(ResultSections, ValuesPrintAsWritten)
{
    const QString name = "O'Neil {Jr} \\ Pe\u00f1a";
    ResultDocument doc;
    // The same text goes in as patient and as doctor, so both places that take a name are covered
    // by one reading back.
    doc.setRtf(PatientInfo, ComposePatientInfo(name, "", "", "", "30", "", "MALE", name));
    EXPECT_TRUE(doc.plainText(PatientInfo).startsWith("NAME\t: " + name))
        << doc.plainText(PatientInfo).toStdString();
    EXPECT_TRUE(doc.plainText(PatientInfo).contains("REQUESTING\t: " + name));
    // The braces and the backslash go in escaped, never as RTF of their own.
    const QString rtf = ComposePatientInfo(name, "", "", "", "30", "", "MALE", name);
    EXPECT_TRUE(rtf.contains("O'Neil \\{Jr\\} \\\\ Pe")) << rtf.toStdString();
    EXPECT_FALSE(rtf.contains("{Jr}"));
    EXPECT_FALSE(rtf.contains(QChar(0xf1))) << "the accent goes in as an escape";
}

// HasTable looks for the words in the text without parsing the RTF: capitals count, and so does a
// typed backslash followed by "cell", which the RTF holds with its backslash doubled.
TEST(ResultSections, TableInTheResultText)
{
    EXPECT_TRUE(HasTable("{\\rtf1 \\trowd\\cellx100 a\\cell\\row}"));
    EXPECT_TRUE(HasTable("{\\rtf1 \\CELL}"));
    EXPECT_TRUE(HasTable("{\\rtf1 typed \\\\cell text}"));
    EXPECT_FALSE(HasTable("{\\rtf1 plain}"));
}

// Site codes are matched with their case, so "zorp" prints nothing although "ZORP" has both logos.
// It is the only site here with a second one.
TEST(ResultLogos, BySite)
{
    // The demo hospital has its own emblem; a site without a logo prints none.
    for (const QString code : {"ZORP", "NIBEL", "LUNE", "JURO", "DEMO", "zorp", "BEX"}) {
        const bool known =
            code == "ZORP" || code == "NIBEL" || code == "LUNE" || code == "JURO" || code == "DEMO";
        EXPECT_EQ(!HeaderLogo1(code).isEmpty(), known) << code.toStdString();
        EXPECT_EQ(!HeaderLogo2(code).isEmpty(), code == "ZORP") << code.toStdString();
    }
    EXPECT_TRUE(HeaderLogo1("NIBEL").startsWith(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang13321{\\fonttbl{\\f0\\fnil\\fcharset0 MS Sans "
        "Serif;}}\\viewkind4\\uc1\\pard\\f0\\fs17{"
        "\\pict\\wmetafile8\\picw2143\\pich2116\\picwgoal1215\\pichgoal1200 "));
    // This logo is an embedded object, not a metafile picture like the one above, so both forms
    // have to get through the box.
    EXPECT_TRUE(HeaderLogo1("JURO").contains(
        "{\\object\\objemb{\\*\\objclass Paint.Picture}\\objw915\\objh1365{\\*\\objdata "
        "01050000020000000700000050427275736800"));
    // One paragraph holding one picture of 1215 x 1200 twips (81 x 80 dots).
    ResultDocument doc;
    ComposeLogos(doc, "NIBEL");
    QTextDocument &logo = doc.document(Logo1);
    int pictures = 0;
    // A picture is a fragment with an image format inside a paragraph, so the fragments of every
    // paragraph have to be gone through to count them.
    for (QTextBlock b = logo.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                ++pictures;
                const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
                // The document gives the size in dots: 81 times 15 is 1215 twips across and 80
                // times 15 is 1200 down, the goal size written in the picture's own header.
                EXPECT_EQ(qRound(f.width() * 15), 1215);
                EXPECT_EQ(qRound(f.height() * 15), 1200);
            }
    EXPECT_EQ(pictures, 1);
    EXPECT_TRUE(doc.rtf(Logo2).isEmpty());
}

// Each \\cellx is a right edge measured from the margin, not a width, so the widths add up from
// the left start. With the defaults of 36 and 1600 the edges are 1636, 3236 and 4836.
TEST(RtfTableBuilder, Strings)
{
    clsRTFtable t;
    t.SetColumns(3);
    t.SetRows(2);
    t.isCentered = true;
    EXPECT_EQ(t.TableRtf(),
              "\\par \\trowd\\trqc\\trgaph108\\trleft36\\cellx1636\\cellx3236\\cellx4836\\pard\\intbl \\cell "
              "\\cell \\cell\\row\r\n\\intbl \\cell \\cell \\cell\\row\r\n\\pard\r\n\\par\r\n");
    // The edges are now 36 + 1000 = 1036, then 3036 and 6036.
    t.Column(1).xWidth = 1000;
    t.Column(2).xWidth = 2000;
    t.Column(3).xWidth = 3000;
    EXPECT_TRUE(t.TableRtf().contains("\\cellx1036\\cellx3036\\cellx6036\\pard"));
    t.SetRows(1); // keeps the widths
    EXPECT_TRUE(t.TableRtf().contains("\\cellx1036\\cellx3036\\cellx6036\\pard"));
    // After the reset there is a single column, which is why column 2 is out of range further
    // down.
    t.SetColumns(1); // resets them
    t.Column(1).xWidth = 2000;
    t.xLeft = 0;
    t.isCentered = false;
    t.SetRows(1);
    // A cell takes a number as well as text and prints it as 12.5, with no zeros added.
    t.Cell(1, 1).Contents = 12.5;
    EXPECT_EQ(
        t.TableRtf(),
        "\\par \\trowd\\trgaph108\\trleft0\\cellx2000\\pard\\intbl 12.5\\cell\\row\r\n\\pard\r\n\\par\r\n");
    EXPECT_THROW(t.Column(2), std::out_of_range);
    // A table never given a size yields an empty text and not an empty table; InsertTable relies
    // on this when it has nothing to insert.
    clsRTFtable never;
    EXPECT_EQ(never.TableRtf(), "");
    EXPECT_THROW(never.SetRows(0), std::out_of_range);
}

// The euro sign is character 128 in code page 1252. It stands right behind the caret, where the
// insertion could most easily lose it or double it.
TEST(RtfTableBuilder, InsertsAtTheCaretKeepingCharacter128)
{
    platform::RichTextBox box;
    box.SetText(QString("Before \u20ac after"));
    // "Before " is 7 characters long, so the caret stands between the blank and the euro sign.
    box.SetSelStart(7);
    InsertTableAtCaret(box, 2, 2, {1500, 2500}, false);
    const QString rtf = box.TextRTF();
    EXPECT_TRUE(HasTable(rtf));
    EXPECT_TRUE(box.Text().startsWith("Before "));
    EXPECT_TRUE(box.Text().contains(QString("\u20ac after")));
    // Exactly one: the sign was neither swallowed by the insertion nor left behind as a second
    // copy.
    EXPECT_EQ(box.Text().count(QChar(0x20ac)), 1);
    // Inserting nothing leaves the box alone.
    clsRTFtable empty;
    empty.InsertTable(box);
    // The whole RTF is compared, not just the words, so a stray paragraph or a change of format
    // would be noticed too.
    EXPECT_EQ(box.TextRTF(), rtf);
}

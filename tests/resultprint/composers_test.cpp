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
#include <QTextImageFormat>
#include <gtest/gtest.h>

using namespace resultprint;

namespace {

const QString A =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fswiss "
    "Arial;}}{\\colortbl ;\\red0\\green0\\blue0;}";
const QString OPEN = "\\viewkind4\\uc1\\pard\\qc\\f0\\fs24\\cf1\\b\\fs18 ";
const QString TITLE = "\\par\\b0 ";
const QString NEXT = "\\par\\b\\fs18 ";

QString text(const QString &rtf)
{
    QTextDocument doc;
    platform::rtf::read(rtf, &doc);
    return doc.toPlainText();
}

SiteTexts site()
{
    return {"Riverside Medical Center", "1200 Riverside Avenue", "555 0100", "4410", "4420", "4421"};
}

} // namespace

TEST(ResultSections, HeaderBySection)
{
    struct Case {
        QString code, unit, tel;
        bool extraLine;
    } cases[] = {
        {"P4",
         "\\par \\plain  \\b  \\fs20 POSITRON EMISSION TOMOGRAPHY/COMPUTED TOMOGRAPHY \\par (PET/CT) UNIT",
         "\\par Tel. No: 555 0100 local 4410", false},
        {"NU", "\\par \\plain  \\b  \\fs20 NUCLEAR MEDICINE DIVISION",
         "\\par Tel. No: 555 0100 local 4420 / 4421", true},
        {"C1", "\\par \\plain  \\b  \\fs20 CARDIOVASCULAR CATHETERIZATION AND RADIOLOGY UNIT",
         "\\par Tel # 555 0100", true},
        {"XR", "\\par \\plain  \\b  \\fs20 DIAGNOSTIC X-RAY SECTION", "\\par Tel # 555 0100", true},
        {"CT", "\\par \\plain  \\b  \\fs20 C.T. SCAN SECTION", "\\par Tel # 555 0100", true},
        {"RI", "\\par \\plain  \\b  \\fs20 MAGNETIC RESONANCE IMAGING SECTION", "\\par Tel # 555 0100", true},
        {"US", "\\par \\plain  \\b  \\fs20 ULTRASOUND SECTION", "\\par Tel # 555 0100", true},
        {"MM", "\\par \\plain \\b   \\fs20 RADIOLOGY DEPARTMENT", "\\par Tel # 555 0100", true},
        {"nu", "\\par \\plain \\b   \\fs20 RADIOLOGY DEPARTMENT", "\\par Tel # 555 0100", true},
    };
    for (const Case &c : cases) {
        const QString expected = A +
                                 "\\viewkind4\\uc1\\pard\\qc\\f0\\fs22  \\cf1\\b  \\fs24 Riverside Medical "
                                 "Center\\par \\fs4\\par \\fs18 "
                                 "1200 Riverside Avenue" +
                                 c.tel + c.unit + "\\par MEDICAL IMAGING REPORT" +
                                 (c.extraLine ? "\\par " : "") + "\\par \\plain\\fs1\\plain \\ul\\fs20\\B " +
                                 QString(104, '_') + "\\par\\par\\par\\par" +
                                 "\\par \\plain\\ul\\fs20\\B\\qc " + QString(99, '_') + "\\plain\\par }";
        EXPECT_EQ(ComposeHeader(site(), c.code, true), expected) << c.code.toStdString();
    }
    // The preview's header has one more line and a longer lower rule.
    EXPECT_TRUE(ComposeHeader(site(), "XR", false)
                    .endsWith("\\par\\par\\par\\par\\par\\par \\plain\\ul\\fs20\\B\\qc " + QString(104, '_') +
                              "\\plain\\par }"));
}

TEST(ResultSections, PatientBlockBreaksLongNames)
{
    const QString name27 = "DELA CRUZ, JUAN MIGUEL PEDR"; // 27 characters
    ASSERT_EQ(name27.size(), 27);
    EXPECT_EQ(
        ComposePatientInfo(name27, "DELA CRUZ", "JUAN", "MIGUEL", "45", "01/02/1981", "MALE",
                           "Rita Santos, M.D."),
        A + "\\qj \\plain \\fs16\\b NAME\\b0 \\tab       : " + name27 +
            "\\par \\b DOB\\b0 \\tab       : 01/02/1981  \\b AGE:\\b0 45\\par \\b SEX\\b0 \\tab       : MALE"
            "\\par \\b REQUESTING\\b0 : Rita Santos, M.D.\\par \\b PHYSICIAN\\b0 \\par\\plain\\par }");
    const QString name28 = name27 + "O";
    const QString two = ComposePatientInfo(name28, "DELA CRUZ", "JUAN", "MIGUEL PEDRO", "45", "", "MALE", "");
    EXPECT_TRUE(two.contains("NAME\\b0 \\tab       : DELA CRUZ, JUAN\\par\\tab         MIGUEL PEDRO\\par"));
    EXPECT_TRUE(two.endsWith("\\par \\b PHYSICIAN\\b0 \\plain\\par }"));
}

TEST(ResultSections, RequestBlockLabelsByLength)
{
    const QString six =
        ComposeRequestInfo("123456", "654321", "RM1", "OUT-PATIENT", "XR", "d1", "d2", "d3", "", false);
    EXPECT_TRUE(
        six.contains("HOSP.No.\\b0 \\tab : 123456 \\tab\\tab \\b DATE REQUESTED \\b0\\tab       : d1"));
    EXPECT_TRUE(six.contains("ACCESSION NO.\\b0 \\tab : 654321 \\tab\\tab \\b DATE OF PROCEDURE \\b0 : d2"));
    EXPECT_TRUE(six.contains("\\tab\\tab \\b DATE FINALIZED \\b0\\tab       : d3\\par \\b PATIENT TYPE\\b0 "
                             "\\tab : OUT-PATIENT\\plain\\par }"));
    const QString seven = ComposeRequestInfo("1234567", "7654321", "", "", "NU", "", "", "", "NM-77", true);
    EXPECT_TRUE(seven.contains("1234567 \\tab \\b DATE REQUESTED \\b0       : "));
    EXPECT_TRUE(seven.contains("7654321 \\tab \\b DATE OF PROCEDURE \\b0 : "));
    EXPECT_TRUE(seven.contains("DATE FINALIZED \\b0\\tab         : "));
    EXPECT_TRUE(seven.contains("\\par \\b \\tab\\tab\\tab\\tab \\b NucMed Number \\b0\\tab       : NM-77"));
    // Printing: the DATE REQUESTED label does not depend on the length.
    EXPECT_TRUE(ComposeRequestInfo("12", "1", "", "", "XR", "", "", "", "", true)
                    .contains(": 12 \\tab \\b DATE REQUESTED \\b0       : "));
}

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
    EXPECT_EQ(text(ComposeDraftNotice("x")).trimmed(), "");
    EXPECT_EQ(
        ComposePrintDate("12/12/2026"),
        A + "\\viewkind4\\uc1\\pard\\f0\\fs18 \\cf1 PRINT DATE: 12/12/2026 \\Tab\\Tab\\Tab\\Tab\\Tab\\B "
            "RAD-QPF-001C \\B0\\par }");
    EXPECT_TRUE(
        text(ComposeDisclaimer()).startsWith("*The above mentioned report is subjective medical opinion"));
}

TEST(ResultSections, SignatoryBoxesBySection)
{
    struct Case {
        QString code;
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
        ComposeSignatoryBoxes(doc, c.code, c.values);
        EXPECT_EQ(doc.rtf(Signatories), A + c.box4 + "\\par }") << c.code.toStdString();
        EXPECT_EQ(doc.rtf(CoSignatories), A + c.box5 + "\\par }") << c.code.toStdString();
    }
    // A missing "|" part reads empty.
    EXPECT_EQ(SplitNameTitle("Maria").title, "");
    EXPECT_EQ(SplitNameTitle("").parts, 2);
}

TEST(ResultSections, ValuesPrintAsWritten)
{
    const QString name = "O'Neil {Jr} \\ Pe\u00f1a";
    ResultDocument doc;
    doc.setRtf(PatientInfo, ComposePatientInfo(name, "", "", "", "30", "", "MALE", name));
    EXPECT_TRUE(doc.plainText(PatientInfo).startsWith("NAME\t      : " + name))
        << doc.plainText(PatientInfo).toStdString();
    EXPECT_TRUE(doc.plainText(PatientInfo).contains("REQUESTING: " + name));
    // The composed RTF reads back to the same RTF text it was written from.
    EXPECT_EQ(doc.rtf(PatientInfo), ComposePatientInfo(name, "", "", "", "30", "", "MALE", name));
}

TEST(ResultSections, TableInTheResultText)
{
    EXPECT_TRUE(HasTable("{\\rtf1 \\trowd\\cellx100 a\\cell\\row}"));
    EXPECT_TRUE(HasTable("{\\rtf1 \\CELL}"));
    EXPECT_TRUE(HasTable("{\\rtf1 typed \\\\cell text}"));
    EXPECT_FALSE(HasTable("{\\rtf1 plain}"));
}

TEST(ResultLogos, BySite)
{
    for (const QString code : {"ZORP", "NIBEL", "LUNE", "JURO", "zorp", "DEMO"}) {
        const bool known = code == "ZORP" || code == "NIBEL" || code == "LUNE" || code == "JURO";
        EXPECT_EQ(!HeaderLogo1(code).isEmpty(), known) << code.toStdString();
        EXPECT_EQ(!HeaderLogo2(code).isEmpty(), code == "ZORP") << code.toStdString();
    }
    EXPECT_TRUE(HeaderLogo1("NIBEL").startsWith(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang13321{\\fonttbl{\\f0\\fnil\\fcharset0 MS Sans "
        "Serif;}}\\viewkind4\\uc1\\pard\\f0\\fs17{"
        "\\pict\\wmetafile8\\picw2143\\pich2116\\picwgoal1215\\pichgoal1200 "));
    EXPECT_TRUE(HeaderLogo1("JURO").contains(
        "{\\object\\objemb{\\*\\objclass Paint.Picture}\\objw915\\objh1365{\\*\\objdata "
        "01050000020000000700000050427275736800"));
    // One paragraph holding one picture of 1215 x 1200 twips (81 x 80 dots).
    ResultDocument doc;
    ComposeLogos(doc, "NIBEL");
    QTextDocument &logo = doc.document(Logo1);
    int pictures = 0;
    for (QTextBlock b = logo.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                ++pictures;
                const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
                EXPECT_EQ(qRound(f.width() * 15), 1215);
                EXPECT_EQ(qRound(f.height() * 15), 1200);
            }
    EXPECT_EQ(pictures, 1);
    EXPECT_TRUE(doc.rtf(Logo2).isEmpty());
}

TEST(RtfTableBuilder, Strings)
{
    clsRTFtable t;
    t.SetColumns(3);
    t.SetRows(2);
    t.isCentered = true;
    EXPECT_EQ(t.TableRtf(),
              "\\par \\trowd\\trqc\\trgaph108\\trleft36\\cellx1636\\cellx3236\\cellx4836\\pard\\intbl \\cell "
              "\\cell \\cell\\row\r\n\\intbl \\cell \\cell \\cell\\row\r\n\\pard\r\n\\par\r\n");
    t.Column(1).xWidth = 1000;
    t.Column(2).xWidth = 2000;
    t.Column(3).xWidth = 3000;
    EXPECT_TRUE(t.TableRtf().contains("\\cellx1036\\cellx3036\\cellx6036\\pard"));
    t.SetRows(1); // keeps the widths
    EXPECT_TRUE(t.TableRtf().contains("\\cellx1036\\cellx3036\\cellx6036\\pard"));
    t.SetColumns(1); // resets them
    t.Column(1).xWidth = 2000;
    t.xLeft = 0;
    t.isCentered = false;
    t.SetRows(1);
    t.Cell(1, 1).Contents = 12.5;
    EXPECT_EQ(
        t.TableRtf(),
        "\\par \\trowd\\trgaph108\\trleft0\\cellx2000\\pard\\intbl 12.5\\cell\\row\r\n\\pard\r\n\\par\r\n");
    EXPECT_THROW(t.Column(2), std::out_of_range);
    clsRTFtable never;
    EXPECT_EQ(never.TableRtf(), "");
    EXPECT_THROW(never.SetRows(0), std::out_of_range);
}

TEST(RtfTableBuilder, InsertsAtTheCaretKeepingCharacter128)
{
    platform::RichTextBox box;
    box.SetText(QString("Before \u20ac after"));
    box.SetSelStart(7);
    InsertTableAtCaret(box, 2, 2, {1500, 2500}, false);
    const QString rtf = box.TextRTF();
    EXPECT_TRUE(HasTable(rtf));
    EXPECT_TRUE(box.Text().startsWith("Before "));
    EXPECT_TRUE(box.Text().contains(QString("\u20ac after")));
    EXPECT_EQ(box.Text().count(QChar(0x20ac)), 1);
    // Inserting nothing leaves the box alone.
    clsRTFtable empty;
    empty.InsertTable(box);
    EXPECT_EQ(box.TextRTF(), rtf);
}

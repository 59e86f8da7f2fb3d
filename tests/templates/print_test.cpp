// The list of coded interpretations printed from the editor: the section's
// templates, one template when one is loaded, parameters past 1,000
// characters cut, and a report that cannot be opened or read told without
// losing the window.
#include "template_fixture.h"

#include "common/reports.h"
#include "support/report_text.h"

#include <QFile>

namespace {

// Clicks the editor's print button and checks what the user would see. Where a report is expected,
// ReadReports is given a ShownReport before the click, and the caption, parameters and text it
// collected are checked once edit has returned. The failure tests instead point the program folder
// at a temporary one, queue the expected message and keep using the window after it. They end by
// checking that no queued answer is left over, which proves the message appeared.
TEST_F(TemplateEditorTest, PrintsTheSectionsTemplates)
{
    reporttext::ShownReport shown;
    reporttext::ReadReports(dialogs, shown);
    edit([&](frmInterpretBuild &w) { ui::Click(w.cmdPrint); });
    EXPECT_EQ(shown.caption, "List of Coded Interpratation");
    // Parameters go by position: hospital name, address, section and template code. The last is
    // empty here because no template is loaded, and the report then covers the whole section.
    EXPECT_EQ(shown.parameters, (QStringList{"Quillmere Medical Center", "1 River Road", "XR", ""}));
    EXPECT_TRUE(shown.text.contains("Quillmere Medical Center"));
    EXPECT_TRUE(shown.text.contains("LIST OF CODED INTERPRETATIONS"));
    EXPECT_TRUE(shown.text.contains("Chest radiograph, pneumonia")) << shown.text.toStdString();
    for (const char *code : {"XC01", "XD01", "XD02"})
        EXPECT_TRUE(shown.text.contains(QString::fromLatin1(code))) << code;
    EXPECT_TRUE(shown.text.contains("Complicated"));
    EXPECT_TRUE(shown.text.contains("Normal"));
    // The expected number is read from the table, so adding templates to the section's test data
    // does not break this check.
    const QString count =
        scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadInterpretations WHERE RevenueID = 'XR'");
    EXPECT_TRUE(shown.text.contains("Templates: " + count)) << shown.text.toStdString();
}

TEST_F(TemplateEditorTest, PrintsTheLoadedTemplateOnly)
{
    reporttext::ShownReport shown;
    reporttext::ReadReports(dialogs, shown);
    edit([&](frmInterpretBuild &w) {
        editListed(w, "XD02");
        ui::Click(w.cmdPrint);
    });
    EXPECT_EQ(shown.parameters.value(3), "XD02");
    EXPECT_TRUE(shown.text.contains("XD02"));
    EXPECT_FALSE(shown.text.contains("XD01"));
    EXPECT_TRUE(shown.text.contains("Templates: 1"));
}

TEST_F(TemplateEditorTest, AParameterPast1000CharactersIsCut)
{
    // Words w0001 to w0200, six characters each: the cut falls inside w0167.
    QString address;
    // 200 words of six characters make 1,200. After w0166 the text is 996 long, so only the first
    // four characters of w0167 fit within 1,000 and w0168 is gone entirely.
    for (int i = 1; i <= 200; ++i)
        address += QStringLiteral("w%1 ").arg(i, 4, 10, QLatin1Char('0'));
    common::Prog.HospitalAddress = address;
    reporttext::ShownReport shown;
    reporttext::ReadReports(dialogs, shown);
    edit([&](frmInterpretBuild &w) { ui::Click(w.cmdPrint); });
    ASSERT_EQ(shown.parameters.size(), 4);
    EXPECT_EQ(shown.parameters[1], address.left(1000));
    EXPECT_TRUE(shown.text.contains("w0166")) << shown.text.toStdString();
    EXPECT_FALSE(shown.text.contains("w0168"));
    // One of exactly 1,000 characters goes whole.
    QVariantList exact{QString(1000, QLatin1Char('b'))};
    // The opener is called directly so that the parameter list can be chosen here, and the same
    // list is read back after the call.
    frmInterpretBuild::Default().OpenMainReport1(
        platform::ProgramFolder() + QStringLiteral("\\Reports\\CodedInterpretation.rpt"), exact);
    EXPECT_EQ(exact[0].toString().size(), 1000);
    common::ReleaseCurrentReport();
}

TEST_F(TemplateEditorTest, AMissingReportIsToldAndTheWindowStaysUsable)
{
    QTemporaryDir folder;
    // The Reports folder exists but holds nothing, so it is the file itself that is missing.
    QDir().mkpath(folder.filePath("Reports"));
    platform::SetProgramFolder(folder.path());
    dialogs.Answer("CodedInterpretation.rpt not exists. Please contact IT Department.");
    edit([&](frmInterpretBuild &w) {
        ui::Click(w.cmdPrint);
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_EQ(w.MousePointer(), platform::vbDefault);
        ui::Type(w.txtSearch, "XD");
        EXPECT_EQ(listed(w), (QStringList{"XD01", "XD02"}));
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(TemplateEditorTest, AReportWhoseQueryFailsIsToldAndTheWindowStaysUsable)
{
    // A site's copy that reads a table the server lacks.
    QTemporaryDir folder;
    QDir().mkpath(folder.filePath("Reports"));
    QFile::copy(QStringLiteral(RAD_SOURCE_DIR "/runtime/Reports/CodedInterpretation.rpt"),
                folder.filePath("Reports/CodedInterpretation.rpt"));
    QFile file(folder.filePath("Reports/CodedInterpretation.rpt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    text.replace("RADIOLOGY.dbo.tbRadInterpretations", "RADIOLOGY.dbo.tbNoSuchTable");
    // The replacement name is shorter than the original, so the file is truncated when reopened;
    // otherwise the end of the old text would stay behind the new one.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
    file.close();
    platform::SetProgramFolder(folder.path());
    dialogs.Answer("The list of coded interpretations could not be shown");
    edit([&](frmInterpretBuild &w) {
        ui::Click(w.cmdPrint);
        EXPECT_TRUE(w.IsLoaded());
        // Refreshing reads the templates again, which shows that the failed report query did not
        // spoil later use of the window.
        ui::Click(w.cmdRefresh);
        EXPECT_FALSE(listed(w).isEmpty());
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
}

} // namespace

// Printing of out-patient requests: the clinics' requests of the section,
// printed ones hidden until "Show Printed Request" is ticked (then light
// orange), searched by category; Print shows the request form and only
// then marks the request printed, and only for a request the user sees.
#include "schedule_fixture.h"

#include "worklist/frmrequestprinting.h"

using common::Prog;

namespace {

class RequestPrintingTest : public ScheduleTest {
protected:
    RequestPrintingTest()
    {
        addRequest("R1", "000011OPD", "XR", "XR001", "", 0);
        addRequest("R1", "000011OPD", "XR", "XR002", "", 0);
        addRequest("R2", "000012OPD", "XR", "XR001", "Y", 60); // the oldest, listed last
        addRequest("R3", "000011OPD", "US", "US001", "", 0);
        addPatient("H12", "CRUZ", "Dina");
        rows::addVisit(*db, "000012OPD", "H12");
    }
    void addRequest(const QString &request, const QString &idNum, const QString &section, const QString &item,
                    const QString &printed, int minutesAgo)
    {
        exec(QStringLiteral(
                 "INSERT INTO PATIENT_DATA..tbOPDCommunicationFile (RequestNum, IdNum, RevenueID, "
                 "ItemID, Quantity, Amount, DoctorID, RequestDate, Printed) VALUES ('%1', '%2', '%3', "
                 "'%4', 1, 350, 'D001', DATEADD(minute, -%6, GETDATE()), '%5')")
                 .arg(request, idNum, section, item, printed)
                 .arg(minutesAgo));
    }
    // The requests the grid shows (rows not hidden), by request number and item.
    QStringList shown(frmRequestPrinting &w)
    {
        QStringList list;
        for (int r = 1; r < w.grdRequest->Rows(); ++r)
            if (w.grdRequest->RowHeight(r) > 0 && !w.grdRequest->TextMatrix(r, 10).isEmpty())
                list << w.grdRequest->TextMatrix(r, 10) + "/" + w.grdRequest->TextMatrix(r, 5);
        list.sort();
        return list;
    }
    int rowOf(frmRequestPrinting &w, const QString &request, const QString &item)
    {
        for (int r = 1; r < w.grdRequest->Rows(); ++r)
            if (w.grdRequest->TextMatrix(r, 10) == request && w.grdRequest->TextMatrix(r, 5) == item)
                return r;
        return 0;
    }
    QString printed(const QString &request)
    {
        return scalar(
            "SELECT MIN(ISNULL(Printed, '')) FROM PATIENT_DATA..tbOPDCommunicationFile WHERE RequestNum = '" +
            request + "'");
    }
};

TEST_F(RequestPrintingTest, ListsTheSectionsUnprintedRequestsAndShowsPrintedOnesInOrange)
{
    frmRequestPrinting &w = ui::Open<frmRequestPrinting>();
    EXPECT_EQ(w.cboSearch->Text(), "1 - Last Name");
    EXPECT_EQ(shown(w), (QStringList{"R1/XR001", "R1/XR002"}));
    const int row = rowOf(w, "R1", "XR002");
    EXPECT_TRUE(w.grdRequest->TextMatrix(row, 3).startsWith("O'NEIL, Ben"));
    EXPECT_EQ(w.grdRequest->TextMatrix(row, 6), "Skull AP/LAT");
    ui::Click(w.chkShow);
    EXPECT_EQ(shown(w), (QStringList{"R1/XR001", "R1/XR002", "R2/XR001"}));
    EXPECT_EQ(w.grdRequest->CellBackColor(rowOf(w, "R2", "XR001"), 3), frmRequestPrinting::PrintedColor);
    EXPECT_NE(w.grdRequest->CellBackColor(row, 3), frmRequestPrinting::PrintedColor);
    ui::Click(w.chkShow);
    EXPECT_EQ(shown(w), (QStringList{"R1/XR001", "R1/XR002"}));
}

TEST_F(RequestPrintingTest, SearchesByCategoryAndFindsPrintedRequestsToo)
{
    frmRequestPrinting &w = ui::Open<frmRequestPrinting>();
    const struct {
        const char *category, *text;
        QStringList found;
    } cases[] = {{"1 - Last Name", "o", {"R1/XR001", "R1/XR002"}},
                 {"1 - Last Name", "CRU", {"R2/XR001"}},
                 {"2 - Adm. No.", "000012OPD", {"R2/XR001"}},
                 {"3 - Hosp. No.", "H11", {"R1/XR001", "R1/XR002"}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        ui::Choose(w.cboSearch, c.category);
        w.txtSearch->SetText(QString());
        ui::Type(w.txtSearch, c.text);
        EXPECT_EQ(shown(w), c.found);
    }
    // An apostrophe typed is a blank.
    ui::Choose(w.cboSearch, "1 - Last Name");
    w.txtSearch->SetText(QString());
    ui::Type(w.txtSearch, "O'");
    EXPECT_EQ(w.txtSearch->Text(), "O ");
    EXPECT_EQ(shown(w), (QStringList{"R1/XR001", "R1/XR002"}));
    // Text pasted with an apostrophe is quoted, not a broken statement.
    w.txtSearch->SetText("O'NEIL");
    EXPECT_EQ(shown(w), (QStringList{"R1/XR001", "R1/XR002"}));
}

TEST_F(RequestPrintingTest, PrintShowsTheFormAndThenMarksTheRequestPrinted)
{
    Prog.ChargeSlipNumber = "C0107X";
    frmRequestPrinting &w = ui::Open<frmRequestPrinting>();
    ui::ClickCell(w.grdRequest, rowOf(w, "R1", "XR001"), 3);
    ui::Click(w.cmdPrint);
    ASSERT_EQ(shownCaptions, QStringList{"Radiology Request Form"});
    const QString text = shownText();
    EXPECT_TRUE(text.contains("RADIOLOGY REQUEST FORM")) << text.toStdString();
    EXPECT_TRUE(text.contains("O'NEIL, Ben"));
    EXPECT_TRUE(text.contains("Chest PA"));
    EXPECT_TRUE(text.contains("Skull AP/LAT"));
    EXPECT_TRUE(text.contains("C0107X"));
    EXPECT_EQ(printed("R1"), "Y");
    EXPECT_EQ(printed("R3"), ""); // the other section's request of the patient stays
    // The printed request leaves the list.
    EXPECT_EQ(shown(w), QStringList{});
    EXPECT_TRUE(rows::loginRemarks(*db, "E001").contains("Click Print Request Form; "));
}

// A reason of four lines: "Printed by" and the slip number print under its
// last line, and no word of the form over another.
TEST_F(RequestPrintingTest, ALongReasonPushesWhatFollowsItDown)
{
    Prog.ChargeSlipNumber = "C0107X";
    exec(
        "UPDATE PATIENT_DATA..tbOPDCommunicationFile SET Remarks = 'Persistent cough for three weeks with "
        "low-grade fever in the evenings, weight loss of four kilograms over two months, night sweats, and a "
        "history of contact with a relative treated for pulmonary tuberculosis last year; rule out active "
        "disease, compare with the films taken at the previous admission' WHERE RequestNum = 'R1'");
    frmRequestPrinting &w = ui::Open<frmRequestPrinting>();
    ui::ClickCell(w.grdRequest, rowOf(w, "R1", "XR001"), 3);
    ui::Click(w.cmdPrint);
    ASSERT_EQ(shownCaptions, QStringList{"Radiology Request Form"});
    const std::vector<reporttext::PdfWord> words = reporttext::PdfWords(shownPdf);
    EXPECT_EQ(reporttext::WordsOverWords(words), QStringList());
    const auto box = [&](const QString &text) { return reporttext::WordBox(words, text); };
    // The reason takes four lines or more.
    EXPECT_GT(box("admission").top(), box("Persistent").bottom() + 2 * box("Persistent").height());
    EXPECT_GT(box("Printed").top(), box("admission").bottom());
    EXPECT_GT(box("C0107X").top(), box("Printed").bottom());
}

// A request of two exams, each with the reason the clinic gave for it: the
// form prints each exam's own reason under it. The patient's surname and
// the requesting doctor's, stored with the backtick an entry window puts
// for an apostrophe, print with the apostrophe.
TEST_F(RequestPrintingTest, EachExamPrintsItsOwnReasonAndNamesTheirApostrophes)
{
    exec("UPDATE PATIENT_DATA..tbOPDCommunicationFile SET Remarks = 'Cough for two weeks' WHERE RequestNum "
         "= 'R1' AND ItemID = 'XR001'");
    exec("UPDATE PATIENT_DATA..tbOPDCommunicationFile SET Remarks = 'Headache after a fall' WHERE RequestNum "
         "= 'R1' AND ItemID = 'XR002'");
    exec("UPDATE PATIENT_DATA..tbMaster SET LastName = 'O`NEIL' WHERE HospNum = 'H11'");
    exec("UPDATE BUILD_FILE..tbCoDoctor SET Lastname = 'D`SOUZA' WHERE DoctorID = 'D001'");
    frmRequestPrinting &w = ui::Open<frmRequestPrinting>();
    ui::ClickCell(w.grdRequest, rowOf(w, "R1", "XR001"), 3);
    ui::Click(w.cmdPrint);
    ASSERT_EQ(shownCaptions, QStringList{"Radiology Request Form"});
    const QString text = shownText().replace(QRegularExpression("[ \\t]+"), " ");
    // Each exam's line, then its reason.
    EXPECT_TRUE(
        text.contains(QRegularExpression("XR001 Chest PA 1(\\.00)?\\s*\\n\\s*Reason: Cough for two weeks")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(
        QRegularExpression("XR002 Skull AP/LAT 1(\\.00)?\\s*\\n\\s*Reason: Headache after a fall")))
        << text.toStdString();
    EXPECT_TRUE(text.contains("O'NEIL, Ben")) << text.toStdString();
    EXPECT_TRUE(text.contains("D'SOUZA")) << text.toStdString();
    EXPECT_FALSE(text.contains('`')) << text.toStdString();
}

TEST_F(RequestPrintingTest, NothingIsMarkedWithoutARequestShownOrAFormOpened)
{
    frmRequestPrinting &w = ui::Open<frmRequestPrinting>();
    // The list's last row is the hidden printed request: no print, no mark.
    ASSERT_EQ(w.grdRequest->Row(), rowOf(w, "R2", "XR001"));
    dialogs.Answer("Please select a request to print.");
    ui::Click(w.cmdPrint);
    EXPECT_TRUE(shownCaptions.isEmpty());
    // A missing form file: its message, and the request is not marked.
    platform::SetProgramFolder(out.path());
    ui::ClickCell(w.grdRequest, rowOf(w, "R1", "XR001"), 3);
    dialogs.Answer("OPDRequestPrinting.rpt not exists.");
    ui::Click(w.cmdPrint);
    EXPECT_EQ(printed("R1"), "");
    // A section without requests lists one empty row, and Print refuses it.
    w.Unload();
    Prog.CurrentRevenueID = "CT";
    frmRequestPrinting &empty = ui::Open<frmRequestPrinting>();
    EXPECT_EQ(empty.grdRequest->Rows(), 2);
    dialogs.Answer("Please select a request to print.");
    ui::Click(empty.cmdPrint);
    EXPECT_EQ(dialogs.Pending(), 0u);
}

} // namespace

// The radiology search by type, the code-search doctor list, out-patient
// registration, and the standard operating procedures list with its printing.

#include "fixture.h"
#include "support/print_service.h"
#include "support/printed_sheet.h"
#include "support/report_text.h"

#include "components/hollin.h"
#include "components/hollin_window.h"
#include "lookups/codesearch_component.h"
#include "lookups/frmpatientlistopd.h"
#include "lookups/frmsearch.h"
#include "lookups/frmsop.h"
#include "lookups/radiosearch_component.h"
#include "platform/report/report.h"
#include "platform/services/services.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>

namespace {

// Fixture for the radiology search: three patients, two of them named DELA CRUZ, spread over
// registrations, one admission, file numbers and templates, so that one name gives a different
// count of matches in each kind of look-up. The new registration numbers expected further down
// follow on from these rows too.
class RadioSearchTest : public ReferenceRowsTest {
protected:
    RadioSearchTest()
    {
        // The doubled apostrophe is SQL's way to write one: the name is stored as O'BRIEN, which
        // the apostrophe search below has to find.
        exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, "
                            "Sex, BirthDate) VALUES "
                            "('H000001', 'DELA CRUZ', 'JUAN', 'M', 'M', '1980-05-01'), "
                            "('H000002', 'O''BRIEN', 'KATE', 'L', 'F', '1990-01-01'), "
                            "('H000003', 'DELA CRUZ', 'ANA', 'P', 'F', '1975-03-03')"));
        // The 'C' registration is the closed one: the out-patient list leaves it out until its box
        // is clicked.
        exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, OPDStatus) VALUES "
                            "('000001OPD', 'H000001', 'A'), ('000002OPD', 'H000002', 'A'), "
                            "('000003OPD', 'H000003', 'C')"));
        // H000001 alone is admitted, so of the two DELA CRUZ patients a confined-patient search
        // can find just one.
        exec(QStringLiteral(
            "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmDate, AttendingDR1) VALUES "
            "('100001', 'H000001', '2026-12-01', 'D001')"));
        // The two DELA CRUZ files lie in different sections, so a search by that name under XR has
        // a single match.
        exec(QStringLiteral("INSERT INTO RADIOLOGY..tbRadioFileNumbers (HospNum, RevenueID, FileNum) VALUES "
                            "('H000001', 'XR', 'XR-0001'), ('H000003', 'CT', 'CT-0001')"));
        // All three descriptions start with NORMAL, but two belong to XR and one to CT: a search
        // for that word under XR has two candidates and must let the user choose.
        exec(QStringLiteral(
            "INSERT INTO RADIOLOGY..tbRadInterpretations (Code, RevenueID, Description, SectionID, "
            "Interpretation, Normal, ExamCode) VALUES "
            "('N01', 'XR', 'NORMAL CHEST', 'XR', '{\\rtf1 Clear lungs, the patient`s heart normal.\\par}', "
            "'1', 'XR001'), "
            "('N02', 'XR', 'NORMAL SKULL', 'XR', '{\\rtf1 No fracture.\\par}', '1', NULL), "
            "('C01', 'CT', 'NORMAL BRAIN', 'CT', '{\\rtf1 Normal brain.\\par}', '1', NULL)"));
        // Needed before the first look-up: without the shared objects this creates, look-ups
        // answer false even for rows that exist.
        search.Initialize_Classes();
        search.RevenueID = QStringLiteral("XR");
        search.SectionID = QStringLiteral("XR");
    }
    Dunmer::clsRadioSearch search;
};

} // namespace

// The number names the kind of record and so which accessor is filled: 201 Interpretation(), 202
// Section(), 203 Employee(), 205 Inpatient(). The last argument forbids or allows the pick list.
TEST_F(RadioSearchTest, SilentChecksNeverOpenAWindow)
{
    EXPECT_TRUE(search.SearchListing(QStringLiteral("N01"), 201, false));
    EXPECT_EQ(search.Interpretation().Description, QStringLiteral("NORMAL CHEST"));
    // "N" only begins N01 and N02. With the list forbidden a partial code is not settled by taking
    // the first match; the answer is false.
    EXPECT_FALSE(search.SearchListing(QStringLiteral("N"), 201, false));
    EXPECT_EQ(search.Interpretation().Code, QStringLiteral("N01")); // a failed look-up clears nothing
    EXPECT_TRUE(search.SearchListing(QStringLiteral("CT"), 202, false));
    EXPECT_EQ(search.Section().SectionName, QStringLiteral("CT Scan"));
    EXPECT_TRUE(search.SearchListing(QStringLiteral("4101"), 203, false));
    EXPECT_EQ(search.Employee().LastName, QStringLiteral("Lorenzo"));
    EXPECT_TRUE(search.PatientListing(QStringLiteral("100001"), 205, false));
    EXPECT_EQ(search.Inpatient().LastName, QStringLiteral("DELA CRUZ"));
    EXPECT_EQ(search.Inpatient().AttendingDrID, QStringLiteral("D001"));
    // A false answer leaves the last admission in place, so callers must go by the return value
    // and not by whether Inpatient() holds a name.
    EXPECT_FALSE(search.PatientListing(QStringLiteral("999999"), 205, false));
    EXPECT_EQ(search.Inpatient().LastName, QStringLiteral("DELA CRUZ"));
    EXPECT_TRUE(search.PatientListing(QStringLiteral("100001"), 205, false));
    // A part of a last name needs the list to choose from, so the silent check refuses it although
    // DELA CRUZ patients are registered.
    EXPECT_FALSE(search.PatientListing(QStringLiteral("DELA"), 204, false));
    EXPECT_TRUE(search.FileNumFound(QStringLiteral("XR-0001")));
    EXPECT_FALSE(search.FileNumFound(QStringLiteral("CT-0001"))); // another section's number
    EXPECT_EQ(dialogs.ShownModal().size(), 0u);
    // Each method refuses a number it does not serve, here 207 and 201, even when a window is
    // allowed.
    EXPECT_FALSE(search.SearchListing(QStringLiteral("x"), 207, true));
    EXPECT_FALSE(search.PatientListing(QStringLiteral("x"), 201, true));
}

TEST_F(RadioSearchTest, AnEndedSearchReleasesTheSharedObjectsAndLaterSearchesFindNothing)
{
    {
        Dunmer::clsRadioSearch other;
        other.Initialize_Classes();
    } // ends: the six objects are released for every search
    // The fixture did initialize this search, so the false answer comes from the other one's end:
    // the objects belong to all searches together, not to each.
    EXPECT_FALSE(search.SearchListing(QStringLiteral("N01"), 201, false));
    EXPECT_FALSE(search.FileNumFound(QStringLiteral("XR-0001")));
    // The same search object works again after a new call; its RevenueID is its own and was not
    // lost with the shared objects.
    search.Initialize_Classes();
    EXPECT_TRUE(search.SearchListing(QStringLiteral("N01"), 201, false));
}

// An interpretation template is read from the section's templates with its
// stored text, exam and normal-findings flag; another section's template is
// not the section's.
TEST_F(RadioSearchTest, InterpretationTemplateCarriesItsTextExamAndFlag)
{
    // With no SectionID the look-up goes by RevenueID alone; the SectionID checked below is the
    // one read from the template's row.
    search.SectionID.clear();
    ASSERT_TRUE(search.SearchListing(QStringLiteral("N01"), 201, false));
    const auto &t = search.Interpretation();
    EXPECT_EQ(t.Code, QStringLiteral("N01"));
    EXPECT_EQ(t.SectionID, QStringLiteral("XR"));
    EXPECT_EQ(t.SectionName, QStringLiteral("X-Ray"));
    // The text comes back exactly as stored, with its RTF codes and its backtick: nothing is
    // turned into plain text or into an apostrophe on the way.
    EXPECT_EQ(t.Interpretation, QStringLiteral("{\\rtf1 Clear lungs, the patient`s heart normal.\\par}"));
    EXPECT_EQ(t.ExamCode, QStringLiteral("XR001"));
    EXPECT_EQ(t.Normal, QStringLiteral("1"));
    EXPECT_FALSE(search.SearchListing(QStringLiteral("C01"), 201, false));
    // Changing RevenueID is enough to reach the other section's templates; no new
    // Initialize_Classes is needed.
    search.RevenueID = QStringLiteral("CT");
    EXPECT_TRUE(search.SearchListing(QStringLiteral("C01"), 201, false));
    EXPECT_EQ(search.Interpretation().Description, QStringLiteral("NORMAL BRAIN"));
}

TEST_F(RadioSearchTest, InterpretationCandidatesOpenTheGenericListWithoutRegistration)
{
    // The list is modal and runs inside SearchListing, so what the user does in it has to be laid
    // down before the call.
    dialogs.OnShow<frmSearch>([](frmSearch &w) {
        EXPECT_EQ(w.lblSTitle->Caption(), QStringLiteral("Coded Interpretation"));
        EXPECT_FALSE(w.cmdRegister->Visible());
        // Typing narrows the two XR candidates at once, without regard to case: "normal s" fits
        // NORMAL SKULL and not NORMAL CHEST, so the total is 1 and Enter takes N02.
        ui::Type(w.txtSearchStr, QStringLiteral("normal s"));
        EXPECT_EQ(w.lblTotal->Caption(), QStringLiteral("1"));
        ui::Press(w.txtSearchStr, platform::vbKeyReturn);
    });
    ASSERT_TRUE(search.SearchListing(QStringLiteral("NORMAL"), 201, true));
    EXPECT_EQ(search.Interpretation().Code, QStringLiteral("N02"));
    // No candidates: false, no window, no message.
    EXPECT_FALSE(search.SearchListing(QStringLiteral("ZZZ"), 201, true));
}

TEST_F(RadioSearchTest, OutpatientListNarrowsByCurrentRegistrationsAndHandsBackThePick)
{
    dialogs.OnShow<frmPatientListOPD>([](frmPatientListOPD &w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Registered Outpatients"));
        EXPECT_TRUE(w.cmdRegister->Visible());
        // Rows() counts the heading row too: 2 means one patient, JUAN, whose registration is
        // current.
        EXPECT_EQ(w.grdTable->Rows(), 2); // the closed registration is left out
        ui::Click(w.chkCurrent);          // every registration
        ASSERT_EQ(w.grdTable->Rows(), 3);
        // The closed one shows in blue in an imaging section.
        int closedRow = w.grdTable->TextMatrix(1, 1) == QLatin1String("000003OPD") ? 1 : 2;
        // The colour value holds blue in its high byte and red in its low one, so 0xFF0000 is blue
        // here, not red.
        EXPECT_EQ(w.grdTable->CellForeColor(closedRow, 2), 0xFF0000L);
        // Enter in the grid takes the current row, so the closed registration is clicked first to
        // make it current.
        ui::ClickCell(w.grdTable, closedRow, 2);
        ui::Press(w.grdTable, platform::vbKeyReturn);
    });
    ASSERT_TRUE(search.PatientListing(QStringLiteral("dela"), 204, true));
    EXPECT_EQ(search.Outpatient().Idnumber, QStringLiteral("000003OPD"));
    EXPECT_EQ(search.Outpatient().FirstName, QStringLiteral("ANA"));

    // An apostrophe typed in the list (which shows it as a backtick) finds
    // the name stored with its apostrophe, harmlessly; Esc gives nothing back.
    dialogs.OnShow<frmPatientListOPD>([](frmPatientListOPD &w) {
        // The earlier showing ended with a pick; Valid must be false again at each opening, or Esc
        // would pass the old pick on.
        EXPECT_FALSE(w.Valid);
        w.txtSearch->SetText(QString());
        ui::Type(w.txtSearch, QStringLiteral("o'b"));
        ui::Press(w.txtSearch, platform::vbKeyReturn);
        ASSERT_EQ(w.grdTable->Rows(), 2);
        EXPECT_EQ(w.grdTable->TextMatrix(1, 1), "000002OPD");
        // There is a row ready to be picked, so the false answer below comes from Esc and not from
        // an empty list.
        EXPECT_TRUE(w.cmdSelect->Enabled());
        ui::Press(w.txtSearch, platform::vbKeyEscape);
    });
    EXPECT_FALSE(search.PatientListing(QStringLiteral("X"), 204, true));
    EXPECT_EQ(search.Outpatient().Idnumber, QStringLiteral("000003OPD")); // a failed look-up clears nothing

    // A registration picked but gone when it is read again is no pick.
    dialogs.OnShow<frmPatientListOPD>([this](frmPatientListOPD &w) {
        ASSERT_EQ(w.grdTable->Rows(), 2); // DELA CRUZ, JUAN: the current registration
        // The row is deleted while the list still shows it. The pick is read again from the table,
        // finds nothing and gives false, so Outpatient() keeps 000003OPD from the first pick.
        exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbOutPatient WHERE IDNum = '000001OPD'"));
        ui::Press(w.grdTable, platform::vbKeyReturn);
    });
    EXPECT_FALSE(search.PatientListing(QStringLiteral("dela"), 204, true));
    EXPECT_EQ(search.Outpatient().Idnumber, QStringLiteral("000003OPD"));
}

TEST_F(RadioSearchTest, ConfinedPatientListOffersNoRegistration)
{
    dialogs.OnShow<frmPatientListOPD>([](frmPatientListOPD &w) {
        EXPECT_FALSE(w.cmdRegister->Visible());
        EXPECT_EQ(w.chkCurrent->Caption(), QStringLiteral("Currently Admitted Only"));
        // No row is clicked first: the one admission listed is already current when the list
        // opens.
        ui::Press(w.grdTable, platform::vbKeyReturn);
    });
    ASSERT_TRUE(search.PatientListing(QStringLiteral("DELA"), 205, true));
    EXPECT_EQ(search.Inpatient().Idnumber, QStringLiteral("100001"));
}

TEST_F(RadioSearchTest, FileNumbersOfTheSectionWithoutTheCurrentOnlyBox)
{
    // The whole last name with a single match in the section is taken at once; "DE" below also has
    // one match, but being only a part of the name it opens the list.
    ASSERT_TRUE(search.PatientListing(QStringLiteral("DELA CRUZ"), 206, true)); // one in X-ray: no window
    EXPECT_EQ(search.FileNum().FileNum, QStringLiteral("XR-0001"));
    dialogs.OnShow<frmPatientListOPD>([](frmPatientListOPD &w) {
        EXPECT_FALSE(w.chkCurrent->Visible());
        EXPECT_EQ(w.txtSearch->Text(), QStringLiteral("DE"));
        ASSERT_EQ(w.grdTable->Rows(), 2); // CT's file is not listed
        ui::Press(w.txtSearch, platform::vbKeyDown);
        ui::Press(w.grdTable, platform::vbKeyReturn);
    });
    // Emptied so that the number found below must come from the pick and not from the look-up
    // before it.
    search.FileNum().FileNum.clear();
    ASSERT_TRUE(search.PatientListing(QStringLiteral("DE"), 206, true));
    EXPECT_EQ(search.FileNum().FileNum, QStringLiteral("XR-0001"));
    EXPECT_EQ(search.FileNum().HospNum, QStringLiteral("H000001"));
}

TEST_F(RadioSearchTest, RegisteringANewOutpatientWritesBothPatientTables)
{
    // The apostrophe is handed over as typed; the name read back at the end shows that it reached
    // the table undoubled and uncut.
    const Hollin::Registered r = Hollin::RegisterOutpatient(
        *db, {QStringLiteral("O'HARA"), QStringLiteral("LIAM"), QString(), QStringLiteral("M"),
              QStringLiteral("2000-02-02"), QStringLiteral("S"), QStringLiteral("1 Main St")});
    // Both numbers go one past the highest seeded: H000003 gives H000004, and 000003OPD gives
    // 000004OPD.
    EXPECT_EQ(r.HospitalNumber, QStringLiteral("H000004"));
    EXPECT_EQ(r.IdNumber, QStringLiteral("000004OPD"));
    // The registration number is in tbOutPatient and the name in tbMaster, so finding one with the
    // other shows that both rows were written.
    EXPECT_TRUE(search.PatientListing(r.IdNumber, 204, false));
    EXPECT_EQ(search.Outpatient().LastName, QStringLiteral("O'HARA"));
}

TEST_F(RadioSearchTest, RegisterNewPatientFromTheListStartsWithTheSearchedName)
{
    // This window opens from within the list's own handler below, so both handlers must be in
    // place before PatientListing is called.
    dialogs.OnShow<Hollin::frmOutpatientRegistration>([](Hollin::frmOutpatientRegistration &r) {
        EXPECT_EQ(r.txtLastName->Text(), QStringLiteral("GARCIA"));
        // The refusal leaves the window open with its last name kept, so the same entry can be
        // completed and saved.
        ui::Click(r.cmdSave); // refused: no first name
        ui::Type(r.txtFirstName, QStringLiteral("rosa"));
        ui::Choose(r.cmbSex, QStringLiteral("F"));
        ui::Click(r.cmdSave);
    });
    // The answers stand in the order the messages come: first the refusal, then the confirmation
    // with the new numbers.
    dialogs.Answer(QStringLiteral("first name are required"));
    dialogs.Answer(QStringLiteral("Patient registered: H000004 / 000004OPD"));
    dialogs.OnShow<frmPatientListOPD>([](frmPatientListOPD &w) {
        ui::Click(w.cmdRegister);
        ui::Press(w.txtSearch, platform::vbKeyEscape);
    });
    // Registering is not picking: the list was left with Esc, so the answer is false although the
    // patient now exists.
    EXPECT_FALSE(search.PatientListing(QStringLiteral("garcia"), 204, true));
    ASSERT_TRUE(Hollin::Registration());
    EXPECT_TRUE(Hollin::Registration()->Saved);
    ASSERT_TRUE(search.PatientListing(QStringLiteral("000004OPD"), 204, false));
    EXPECT_EQ(search.Outpatient().FirstName, QStringLiteral("ROSA"));
    EXPECT_EQ(search.Outpatient().HospitalNumber, QStringLiteral("H000004"));
}

namespace {
// Adds no rows of its own: the doctors looked up below come from the base fixture.
class CodeSearchTest : public ReferenceRowsTest {};
} // namespace

TEST_F(CodeSearchTest, CodeSearchDoctorListFindsOrPicksSilently)
{
    Sollen::clsCodeSearch codes;
    // The spaces around the code are ignored, and an exact code is found without opening the list.
    ASSERT_TRUE(codes.SearchListing(QStringLiteral(" D009 "), 1));
    EXPECT_EQ(codes.DoctorRecord().LastName, QStringLiteral("D'Souza"));

    dialogs.OnShow<frmSearch>([](frmSearch &w) { ui::Press(w.txtSearchStr, platform::vbKeyReturn); });
    ASSERT_TRUE(codes.SearchListing(QStringLiteral("Rey"), 1));
    EXPECT_EQ(codes.DoctorRecord().ResultCode, QStringLiteral("D002"));

    // Unlike clsRadioSearch, which keeps its last record, this search empties the doctor's code
    // when nothing is found.
    EXPECT_FALSE(codes.SearchListing(QStringLiteral("Nobody"), 1)); // no message
    EXPECT_TRUE(codes.DoctorRecord().ResultCode.isEmpty());
}

namespace {
// The procedures listed below, three for the section and others for CT, come from the base
// fixture.
class SopListTest : public ReferenceRowsTest {};
} // namespace

TEST_F(SopListTest, SopListNarrowsKeepsItsRowsOnNoMatchAndPrintsTheCodeShown)
{
    const QString pdf = dir.filePath(QStringLiteral("sop.pdf"));
    platform::SetProgramFolder(QStringLiteral(RAD_SOURCE_DIR "/runtime"));
    // Sends the print to a PDF file that can be read back. The path is captured by value because
    // the factory runs later, when the details window prints.
    platform::Report::SetPrinterFactory([pdf] {
        auto printer = std::make_unique<QPrinter>();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return printer;
    });

    // Counts the showings of the details, as one handler serves both: the first is left with Esc,
    // the second prints.
    int shown = 0;
    dialogs.OnShow<frmSOPDetails>([&shown](frmSOPDetails &d) {
        EXPECT_EQ(d.txtSOPCode->Text(), QStringLiteral("SOP-XR-002"));
        EXPECT_EQ(d.txtSOPNo->Text(), QStringLiteral("QP-02"));
        if (++shown == 1)
            ui::Press(d.txtDescription, platform::vbKeyEscape); // back to the list, which stays
        else
            ui::Click(d.cmdPrint);
    });
    dialogs.OnShow<frmSOP>([](frmSOP &w) {
        EXPECT_EQ(w.grid1->Rows(), 4); // the section's three, not CT's
        ui::Type(w.txtSearch, QStringLiteral("preg"));
        ASSERT_EQ(w.grid1->Rows(), 2);
        // A search without a match leaves the earlier rows standing, so Down and Enter still open
        // SOP-XR-002.
        ui::Type(w.txtSearch, QStringLiteral("zzz")); // nothing: the match stays
        ASSERT_EQ(w.grid1->Rows(), 2);
        ui::Press(w.txtSearch, platform::vbKeyDown);
        ui::Press(w.grid1, platform::vbKeyReturn);
        // Closing the details with Esc must not take the list with it; only printing closes both.
        EXPECT_TRUE(w.IsLoaded());
        ui::DoubleClickCell(w.grid1, 1, 1); // print and close both
    });
    frmSOP::Default().Show(platform::vbModal);
    // The checks inside a handler run only if its window opens, so the count makes sure that both
    // showings took place.
    EXPECT_EQ(shown, 2);

    // The printer factory and the program folder are set for the whole process, so both are put
    // back for the tests that follow.
    platform::Report::SetPrinterFactory({});
    platform::SetProgramFolder(QString());
    EXPECT_FALSE(frmSOP::Default().IsLoaded());
    // The printed page holds the procedure whose code the details showed.
    auto report = platform::ReportEngine(db.get()).OpenReport(
        QStringLiteral(RAD_SOURCE_DIR "/runtime/Reports/SOP.rpt"));
    // The report was opened by its full path because the program folder has already been reset.
    ASSERT_EQ(report->ParameterFieldCount(), 5);
    QFile out(pdf);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_TRUE(out.read(5).startsWith("%PDF"));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // The printed words are compared only where pdftotext can be run and succeeds; elsewhere the
    // PDF's opening bytes are the check.
    if (text.waitForFinished(-1) && text.exitCode() == 0) {
        const QString printed = reporttext::ReadLetters(QString::fromUtf8(text.readAllStandardOutput()));
        EXPECT_TRUE(printed.contains(QStringLiteral("Pregnancy Screening"))) << printed.toStdString();
        EXPECT_TRUE(printed.contains(QStringLiteral("Quillmere Medical Center")));
        EXPECT_FALSE(printed.contains(QStringLiteral("Patient Identification")));
    }
}

// "Print & Close" on the workstation's default printer, a queue of a real
// print service (a CUPS scheduler of the test's own): a queue that takes
// the job prints the procedure; one that refuses jobs is told naming the
// printer, prints nothing, and the details and the list close as after a
// print.
TEST_F(SopListTest, SopPrintOnAQueueThatRefusesIsToldNamingThePrinter)
{
    platform::SetProgramFolder(QStringLiteral(RAD_SOURCE_DIR "/runtime"));
    // Each round starts its own print service, so the job printed in the first cannot be counted
    // in the second.
    for (const bool refuses : {false, true}) {
        SCOPED_TRACE(refuses ? "refuses" : "takes");
        PrintService cups;
        ASSERT_TRUE(cups.Running());
        // No printer factory is set in this test, so the print goes to the default queue.
        cups.AddPrinter(QStringLiteral("Section-Laser"), /*makeDefault=*/true);
        if (refuses) {
            // The reason given here must come back, in brackets, in the message the user sees.
            cups.RefuseJobs(QStringLiteral("Section-Laser"), QStringLiteral("out of toner"));
            dialogs.Answer(QStringLiteral(
                "The printer Section-Laser does not accept print jobs now (out of toner): nothing was "
                "printed. "
                "Print on another printer, or have this one put back in service and print again."));
        }
        dialogs.OnShow<frmSOPDetails>([](frmSOPDetails &d) { ui::Click(d.cmdPrint); });
        dialogs.OnShow<frmSOP>([](frmSOP &w) { ui::DoubleClickCell(w.grid1, 1, 1); });
        frmSOP::Default().Show(platform::vbModal);
        EXPECT_FALSE(frmSOP::Default().IsLoaded());
        // Nothing pending means that the refusal was really shown: an answer nobody asked for
        // would still be waiting.
        EXPECT_EQ(dialogs.Pending(), 0u);
        const QString printed = cups.PrintedText(QStringLiteral("Section-Laser"));
        if (refuses) {
            EXPECT_EQ(printed, QString());
            // Not only is no text printed: no job may be left in the queue to come out once the
            // printer is back in service.
            EXPECT_EQ(cups.Jobs(QStringLiteral("Section-Laser")), QStringList());
        } else {
            EXPECT_TRUE(printed.contains(QStringLiteral("Quillmere Medical Center")))
                << printed.toStdString();
            EXPECT_EQ(printedsheet::Outside(cups, QStringLiteral("Section-Laser")), QStringList());
        }
    }
    platform::SetProgramFolder(QString());
}

// Printing goes through the report helper: without the report file it names
// the file, prints nothing, and the details and the list close as after a
// print.
TEST_F(SopListTest, SopPrintWithoutTheReportFileNamesIt)
{
    // The folder is empty, so Reports/SOP.rpt is not found in it. It lasts until the end of the
    // test, after the program folder has been reset.
    QTemporaryDir folder; // a program folder without its reports
    platform::SetProgramFolder(folder.path());
    dialogs.OnShow<frmSOPDetails>([](frmSOPDetails &d) { ui::Click(d.cmdPrint); });
    dialogs.OnShow<frmSOP>([](frmSOP &w) { ui::DoubleClickCell(w.grid1, 1, 1); });
    dialogs.Answer(QStringLiteral("SOP.rpt not exists. Please contact IT Department."));
    frmSOP::Default().Show(platform::vbModal);
    platform::SetProgramFolder(QString());
    EXPECT_FALSE(frmSOP::Default().IsLoaded());
    // Exactly one message: the missing file ends the print, with no second complaint from the
    // printer.
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].icon, platform::MsgIcon::Critical);
}

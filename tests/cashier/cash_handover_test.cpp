// A cash-list line handed over: the cash patient window's walk-in picked and
// displayed opens the out-patient request window as a cash request for the
// receipt's exams, its header filled from the walk-in list (sex and civil
// status by their codes); a receipt with nothing left to charge opens
// nothing; a registered out-patient or an admitted patient picked through
// the radiology search; the walk-in list's own refusals.
#include "cash_fixture.h"

#include "assessment/frmwalkin.h"
#include "common/request_grid.h"
#include "lookups/frmpatientlistopd.h"
#include "platform/vb/vb.h"
#include "support/saving_rows.h"

namespace {

using common::Prog;

class CashHandOver : public CashWindowsTest {};

TEST_F(CashHandOver, AWalkInDisplayedOpensTheCashRequestFilledWithTheReceiptsExams)
{
    displayWalkIn("OR380001", "T104", [&](frmOutPatient &w) {
        EXPECT_FALSE(frmCashPatient::Default().IsLoaded());
        EXPECT_EQ(w.txtHospNo->Text(), "T104");
        EXPECT_EQ(w.txtOPDNo->Text(), "CASH");
        EXPECT_EQ(w.Opening.IdNum, "CASH");
        EXPECT_EQ(w.Opening.HospNum, "T104");
        EXPECT_EQ(w.txtSname->Text(), "DELA CRUZ");
        EXPECT_EQ(w.txtFname->Text(), "PEDRO");
        EXPECT_EQ(w.txtMname->Text(), "SANTOS");
        EXPECT_EQ(w.txtRoomNo->Text(), "OPD");
        EXPECT_EQ(w.txtBirth->Text(), "01/21/1990");
        EXPECT_EQ(w.txtAge->Text(), "36");
        EXPECT_TRUE(w.optSex(0)->Value());
        EXPECT_EQ(w.txtGender->Text(), "Male");
        EXPECT_TRUE(w.optCivil(2)->Value());
        EXPECT_EQ(w.txtCivil->Text(), "Married");
        EXPECT_EQ(w.txtHouse->Text(), "88 BONIFACIO ROAD");
        EXPECT_EQ(w.txtBarangay->Text(), "BAGONG SILANG");
        EXPECT_EQ(w.txtAgeSex->Text(), "36/Male");
        EXPECT_EQ(w.txtAddress->Text(), "88 BONIFACIO ROAD BAGONG SILANG ");
        // A walk-in has no account and no health insurance; the doctor is
        // the window's own "0" (from outside), not looked up.
        for (platform::TextBox *box : {w.txtAccountName.get(), w.txtAccountNum.get(), w.txtAccount.get(),
                                       w.txtPhilhealth.get(), w.txtDoctor.get()})
            EXPECT_TRUE(box->Text().isEmpty()) << box->objectName().toStdString();
        EXPECT_EQ(w.txtDoctorID->Text(), "0");
        EXPECT_EQ(w.txtORNo->Text(), "OR380001");
        EXPECT_EQ(examLines(w), (QStringList{"XR|XR001|Chest PA|350.00|1|350.00|A",
                                             "XR|XR003|Skull AP/Lateral|87.50|2|175.00|A",
                                             "XR|XR004|Lumbosacral Spine|650.00|1|650.00|A"}));
        EXPECT_TRUE(w.Opening.CashRequest);
        EXPECT_FALSE(w.Opening.NursingRequest);
        // A paid request: its total shown, no second printing of its slip.
        EXPECT_EQ(platform::vb::Val(w.txtTotal->Text().remove(',')), 1175.0);
        EXPECT_FALSE(w.cmdPrint->Enabled());
        abandon(w);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    // The request window loads while it is filled; the cash patient window
    // closes right before it shows.
    EXPECT_TRUE(
        remarks().startsWith("Open Cash List Form;Open Cash Patient Listing; Click Display;Exit Cash "
                             "List Form;Open Out-Patient Request Entry Form; Exit Cash Patient Listing; "))
        << remarks().toStdString();
}

// Sex by its code "M" alone; civil status by its number, "Single" for any
// other text, and for a number no option has.
TEST_F(CashHandOver, SexAndCivilStatusComeFromTheWalkInsCodes)
{
    struct Case {
        const char *name, *sex, *civil;
        int sexIndex;
        const char *gender;
        int civilIndex;
        const char *civilText;
    };
    for (const Case &c : {Case{"male, married", "M", "2", 0, "Male", 2, "Married"},
                          Case{"lower-case m, child", "m", "0", 1, "Female", 0, "Child"},
                          Case{"F, divorced", "F", "5", 1, "Female", 5, "Divorced"},
                          Case{"no sex, a code no number", "", "X", 1, "Female", 1, "Single"},
                          Case{"a number no option has", "M", "7", 0, "Male", 1, "Single"},
                          Case{"no civil status", "M", "", 0, "Male", 1, ""}}) {
        SCOPED_TRACE(c.name);
        db->Execute(QStringLiteral("UPDATE PATIENT_DATA..tbCashPatient SET Sex = '%1', CivilStatusId = %2 "
                                   "WHERE HospNum = 'T103'")
                        .arg(c.sex, *c.civil ? QStringLiteral("'%1'").arg(c.civil) : QStringLiteral("NULL")));
        displayWalkIn("OR380002", "T103", [&](frmOutPatient &w) {
            EXPECT_TRUE(w.optSex(c.sexIndex)->Value());
            EXPECT_EQ(w.txtGender->Text(), c.gender);
            EXPECT_TRUE(w.optCivil(c.civilIndex)->Value());
            EXPECT_EQ(w.txtCivil->Text(), c.civilText);
            EXPECT_EQ(w.txtAgeSex->Text(), QStringLiteral("7/") + c.gender);
            EXPECT_EQ(examLines(w), QStringList{"XR|XR002|Chest PA and Lateral|520.00|1|520.00|A"});
            abandon(w);
        });
        EXPECT_EQ(dialogs.Pending(), 0u);
    }
}

// A receipt whose exams were charged meanwhile (at another workstation):
// Display opens nothing, the cash patient window stays, and no request
// window is left loaded for the next opener.
TEST_F(CashHandOver, AReceiptWithNothingLeftToChargeOpensNothing)
{
    dialogs.OnShow<frmCashPatient>([&](frmCashPatient &w) {
        db->Execute("UPDATE BILLING..tbCashAssessment SET Posted = '1' WHERE ORNumber = 'OR380002'");
        ui::ClickCell(w.grdOutPatient, walkInRow(w, "T103"), frmCashPatient::colLastName);
        ui::Click(w.cmdDisplay);
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(frmOutPatient::Default().IsLoaded());
        ui::Click(w.cmdClose);
    });
    openCashList([&](frmCashList &w) { ui::DoubleClickCell(w.grdResult, cashRow(w, "OR380002"), 2); });
    db->Execute("UPDATE BILLING..tbCashAssessment SET Posted = '0' WHERE ORNumber = 'OR380002'");
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(dialogs.ShownModal(), (QStringList{"frmCashList", "frmCashPatient"}));
}

// The receipt's exams cannot be read: the error is shown, the cash patient
// window stays, and the request window filled halfway is not left loaded.
TEST_F(CashHandOver, AFailingReceiptQueryLeavesNoRequestWindowBehind)
{
    dialogs.OnShow<frmCashPatient>([&](frmCashPatient &w) {
        ui::ClickCell(w.grdOutPatient, walkInRow(w, "T103"), frmCashPatient::colLastName);
        {
            rows::FailAtStatement failing(*db, QStringLiteral("spRadio_ListOutExams"));
            dialogs.Answer("");
            ui::Click(w.cmdDisplay);
        }
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(frmOutPatient::Default().IsLoaded());
        ui::Click(w.cmdClose);
    });
    openCashList([&](frmCashList &w) { ui::DoubleClickCell(w.grdResult, cashRow(w, "OR380002"), 2); });
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(dialogs.ShownModal(), (QStringList{"frmCashList", "frmCashPatient"}));
}

// An exam the current section does not know has no classification of its
// own: it does not take the line before's.
TEST_F(CashHandOver, AnExamOfAnotherSectionHasNoClassification)
{
    db->Execute(
        "INSERT INTO BILLING..tbCashAssessment (RefNum, AssessNum, Gtype, Name, TransDate, RevenueID, "
        "ItemID, Quantity, Amount, UserID, IDNum, HospNum, DepartmentID, isDoctorFee, RecordStatus, "
        "ORNumber, Posted) VALUES ('XR1382', 'XR1382', '2', 'CASTILLO, ANA', getdate(), 'MM', "
        "'MM002', 1, 1500, '2001', 'CASH', 'T103', 'XR', '0', '1', 'OR380002', '0')");
    displayWalkIn("OR380002", "T103", [&](frmOutPatient &w) {
        EXPECT_EQ(examLines(w), (QStringList{"XR|XR002|Chest PA and Lateral|520.00|1|520.00|A",
                                             "XR|MM002|Mammography Unilateral|1500.00|1|1500.00|"}));
        abandon(w);
    });
    db->Execute("DELETE FROM BILLING..tbCashAssessment WHERE ORNumber = 'OR380002' AND ItemID = 'MM002'");
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// The walk-in list's refusals: Display before a walk-in is found; a search
// that finds nothing keeps what was listed.
TEST_F(CashHandOver, DisplayNeedsAListedWalkIn)
{
    // OR100305 is a registered out-patient's: no walk-in has the surname.
    handOverReceipt("OR100305", [&](frmCashPatient &w) {
        EXPECT_EQ(w.grdOutPatient->Rows(), 2);
        EXPECT_EQ(w.grdOutPatient->TextMatrix(0, 1), "Hosp. No.");
        dialogs.Answer("Select a name first!");
        ui::Click(w.cmdDisplay);
        EXPECT_EQ(dialogs.Messages().back().title, "Outpatient Listing");
        // Found, then a search finding nothing: the walk-ins stay listed.
        w.txtName->SetText(QString());
        ui::Type(w.txtName, "CASTILLO");
        ui::Press(w.txtName, platform::vbKeyReturn);
        EXPECT_EQ(w.grdOutPatient->TextMatrix(1, frmCashPatient::colHospNum), "T103");
        w.txtName->SetText(QString());
        ui::Type(w.txtName, "O'NOBODY");
        ui::Click(w.cmdSearch);
        EXPECT_EQ(w.grdOutPatient->TextMatrix(1, frmCashPatient::colHospNum), "T103");
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_FALSE(frmOutPatient::Default().IsLoaded());
}

// A registered out-patient found by the radiology search: the request window
// opens for the visit with the receipt's exams of the group.
TEST_F(CashHandOver, ARegisteredOutPatientPickedOpensTheCashRequestForTheVisit)
{
    const QString hosp = scalar("SELECT HospNum FROM PATIENT_DATA..tbOutPatient WHERE IDNum = '000016OPD'");
    const QString town =
        scalar("SELECT Town + ', ' + Province FROM PATIENT_DATA..tbMaster WHERE HospNum = '" + hosp + "'");
    dialogs.OnShow<frmOutPatient>([&](frmOutPatient &w) {
        EXPECT_FALSE(frmCashPatient::Default().IsLoaded());
        EXPECT_EQ(w.txtOPDNo->Text(), "000016OPD");
        EXPECT_EQ(w.txtHospNo->Text(), hosp);
        EXPECT_EQ(w.txtRoomNo->Text(), "OPD");
        EXPECT_EQ(w.txtTown->Text(), town);
        EXPECT_EQ(w.txtORNo->Text(), "OR100305");
        EXPECT_EQ(examLines(w), QStringList{"XR|XR002|Chest PA and Lateral|520.00|1|520.00|A"});
        EXPECT_TRUE(w.Opening.CashRequest);
        abandon(w);
    });
    handOverReceipt("OR100305", [&](frmCashPatient &w) {
        ui::Choose(w.cboSearchBy, "Out-Patient");
        EXPECT_FALSE(w.cmdAddNew->Enabled());
        ui::Choose(w.cboSearchBy, "In-Patient");
        EXPECT_FALSE(w.cmdAddNew->Enabled());
        ui::Choose(w.cboSearchBy, "Walk In");
        EXPECT_TRUE(w.cmdAddNew->Enabled());
        ui::Choose(w.cboSearchBy, "Out-Patient");
        w.txtName->SetText(QString());
        ui::Type(w.txtName, "000016OPD");
        ui::Press(w.txtName, platform::vbKeyReturn);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    // The search's remark comes once the request window has closed.
    EXPECT_TRUE(remarks().endsWith("Exit Out-Patient Request Entry Form; Click Display;"))
        << remarks().toStdString();
}

// The registered out-patients' pick list closed without a pick: only the
// search's remark, and the window as it was.
TEST_F(CashHandOver, APickListClosedUnpickedLeavesTheWindowAsItWas)
{
    handOverReceipt("OR380002", [&](frmCashPatient &w) {
        ui::Choose(w.cboSearchBy, "Out-Patient");
        const QString before = remarks();
        dialogs.OnShow<frmPatientListOPD>([](frmPatientListOPD &list) { ui::Click(list.cmdClose); });
        ui::Click(w.cmdSearch); // "CASTILLO" names more than one registration
        EXPECT_EQ(remarks(), before + "Click Display;");
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.grdOutPatient->TextMatrix(1, frmCashPatient::colHospNum), "T103");
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_FALSE(frmOutPatient::Default().IsLoaded());
}

// A registered out-patient's receipt with nothing left to charge: the
// request window opens for the visit without lines, as a plain request.
TEST_F(CashHandOver, ARegisteredOutPatientsReceiptWithoutExamsOpensAPlainRequest)
{
    dialogs.OnShow<frmOutPatient>([&](frmOutPatient &w) {
        EXPECT_EQ(w.txtOPDNo->Text(), "000016OPD");
        EXPECT_EQ(w.txtORNo->Text(), "OR100305");
        EXPECT_EQ(w.grdTable->Rows(), 1);
        EXPECT_FALSE(w.Opening.CashRequest);
        abandon(w);
    });
    handOverReceipt("OR100305", [&](frmCashPatient &w) {
        db->Execute("UPDATE BILLING..tbCashAssessment SET Posted = '1' WHERE ORNumber = 'OR100305'");
        ui::Choose(w.cboSearchBy, "Out-Patient");
        w.txtName->SetText(QString());
        ui::Type(w.txtName, "000016OPD");
        ui::Click(w.cmdSearch);
    });
    db->Execute("UPDATE BILLING..tbCashAssessment SET Posted = '0' WHERE ORNumber = 'OR100305'");
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// An admitted patient: the window is the in-patient cash request, in the
// patient's room, the attending doctor requesting.
TEST_F(CashHandOver, AnAdmittedPatientPickedOpensTheInPatientCashRequest)
{
    const QString room = scalar("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IDNum = '100002'");
    const QString doctor = scalar("SELECT AttendingDR1 FROM PATIENT_DATA..tbPatient WHERE IDNum = '100002'");
    dialogs.OnShow<frmOutPatient>([&](frmOutPatient &w) {
        EXPECT_EQ(w.lblRequestCaption->Caption(), "In-Patient Cash Request Entry");
        EXPECT_EQ(w.txtOPDNo->Text(), "100002");
        EXPECT_EQ(w.txtRoomNo->Text(), room);
        EXPECT_EQ(w.txtDoctorID->Text(), doctor);
        EXPECT_FALSE(w.txtDoctor->Text().isEmpty());
        EXPECT_EQ(examLines(w).size(), 3);
        EXPECT_TRUE(w.Opening.CashRequest);
        EXPECT_FALSE(w.Opening.NursingRequest);
        abandon(w);
    });
    // The receipt is the admitted patient's own.
    const QString hosp = scalar("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = '100002'");
    db->Execute("UPDATE BILLING..tbCashAssessment SET HospNum = '" + hosp +
                "', IDNum = '100002' WHERE ORNumber = 'OR380001'");
    handOverReceipt("OR380001", [&](frmCashPatient &w) {
        ui::Choose(w.cboSearchBy, "In-Patient");
        w.txtName->SetText(QString());
        ui::Type(w.txtName, "100002");
        ui::Click(w.cmdSearch);
    });
    db->Execute("UPDATE BILLING..tbCashAssessment SET HospNum = 'T104', IDNum = 'CASH' WHERE ORNumber = "
                "'OR380001'");
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// A receipt is charged only to the patient who paid it. OR380001 was paid by
// walk-in T104 (DELA CRUZ, PEDRO SANTOS: XR001 350.00, XR003 2 x 87.50 =
// 175.00, XR004 650.00); chosen for walk-in T101 (AQUINO) or for the
// registered out-patient of 000016OPD it is refused by name, the cash patient
// window stays, no request window opens, and the receipt's three lines stay
// uncharged on the cash list for T104.
TEST_F(CashHandOver, AReceiptChosenForAnotherPatientIsRefused)
{
    struct Case {
        const char *name, *kind, *search, *walkIn;
    };
    const QString requestsBefore = scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRequests");
    for (const Case &c : {Case{"another walk-in", "Walk In", "AQUINO", "T101"},
                          Case{"a registered out-patient", "Out-Patient", "000016OPD", ""}}) {
        SCOPED_TRACE(c.name);
        dialogs.OnShow<frmOutPatient>([&](frmOutPatient &w) {
            ADD_FAILURE() << "the request window opened for " << w.txtHospNo->Text().toStdString();
            abandon(w);
        });
        handOverReceipt("OR380001", [&](frmCashPatient &w) {
            ui::Choose(w.cboSearchBy, c.kind);
            w.txtName->SetText(QString());
            ui::Type(w.txtName, c.search);
            dialogs.Answer(
                "O.R. number OR380001 was paid for DELA CRUZ, PEDRO SANTOS (hospital number T104)");
            if (*c.walkIn) {
                ui::Press(w.txtName, platform::vbKeyReturn);
                ui::ClickCell(w.grdOutPatient, walkInRow(w, c.walkIn), frmCashPatient::colLastName);
                ui::Click(w.cmdDisplay);
            } else {
                ui::Press(w.txtName, platform::vbKeyReturn);
            }
            EXPECT_EQ(dialogs.Messages().back().title, "Cash Patient");
            EXPECT_TRUE(w.IsLoaded());
            EXPECT_TRUE(w.isVisible());
            EXPECT_FALSE(frmOutPatient::Default().IsLoaded());
            ui::Click(w.cmdClose);
        });
        EXPECT_EQ(dialogs.Pending(), 0u);
    }
    // Nothing was charged: the receipt's lines wait for T104, no request was
    // written, and the cash list still offers the receipt.
    EXPECT_EQ(rowsOf("SELECT ItemID, Posted, HospNum FROM BILLING..tbCashAssessment WHERE ORNumber = "
                     "'OR380001' ORDER BY AssessID"),
              "XR001|0|T104;XR003|0|T104;XR004|0|T104");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRequests"), requestsBefore);
    openCashList([&](frmCashList &w) {
        EXPECT_EQ(listed(w).filter("OR380001").size(), 3);
        ui::Click(w.cmdClose);
    });
    // The receipt's own patient is still handed it.
    displayWalkIn("OR380001", "T104", [&](frmOutPatient &w) {
        EXPECT_EQ(w.txtHospNo->Text(), "T104");
        EXPECT_EQ(examLines(w).size(), 3);
        abandon(w);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
}

} // namespace

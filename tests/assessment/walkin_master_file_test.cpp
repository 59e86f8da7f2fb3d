// The walk-in master file as the main window opens it: a walk-in patient
// searched for, loaded with Edit, corrected and saved; the stored record and
// the audit row read back, and a patient removed meanwhile refused.
#include "walkin_fixture.h"

#include "assessment/frmwalkinupdate.h"
#include "components/logindialog.h"
#include "platform/forms/keys.h"

#include <QDate>

namespace {

// Each test queues its window script and message answers in `dialogs`, then shows the update
// window modally, so the whole exchange runs inside Show. The usual path is a search that fills
// the list on tab 0, Edit that loads the chosen row on tab 1, then Save or Close. Once the window
// is gone, the tests read the patient row and the audit row from the database rather than relying
// on what the window showed.
class WalkInMasterFile : public WalkInTest {
protected:
    // Shows the window modal, as the main window's command does, for `use`.
    void open(const std::function<void(frmWalkInUpdate &)> &use)
    {
        // Queued before Show, which does not return until the window closes; `use` must therefore
        // close it itself, as each test does with cmdClose.
        dialogs.OnShow<frmWalkInUpdate>(use);
        frmWalkInUpdate::Default().Show(platform::vbModal);
        // An expected message or log-in window that never appeared would still be pending here.
        EXPECT_EQ(dialogs.Pending(), 0u);
    }
    static void search(frmWalkInUpdate &w, const QString &text)
    {
        // Typing adds to what the box holds, so a second search in the same opening would
        // otherwise run on from the first.
        w.txtSearch->SetText(QString());
        ui::Type(w.txtSearch, text);
        ui::Press(w.txtSearch, platform::vbKeyReturn);
    }
    static QStringList listed(frmWalkInUpdate &w)
    {
        QStringList out;
        // Row 0 holds the headings, so patients start at row 1.
        for (int r = 1; r < w.grdTable->Rows(); ++r)
            out << w.grdTable->TextMatrix(r, 1) + " " + w.grdTable->TextMatrix(r, 3);
        return out;
    }
    // `hosp` must already be listed by a search: without a match no row is clicked, yet Edit still
    // is.
    static void edit(frmWalkInUpdate &w, const QString &hosp)
    {
        for (int r = 1; r < w.grdTable->Rows(); ++r)
            if (w.grdTable->TextMatrix(r, 1) == hosp) ui::ClickCell(w.grdTable, r, 1);
        ui::Click(w.cmdEdit);
    }
    // Joins the fields with '|', an empty or null one leaving nothing between its bars; a patient
    // no longer stored gives an empty string.
    QString record(const QString &hosp)
    {
        return rowsOf(
            QStringLiteral("SELECT LastName, FirstName, MiddleName, CONVERT(varchar(10), BirthDate, "
                           "120), Age, Sex, CivilStatusId, Address1, Address2, ZipCode FROM "
                           "PATIENT_DATA..tbCashPatient WHERE HospNum = '%1'")
                .arg(hosp));
    }
};

TEST_F(WalkInMasterFile, ASearchListsTheWalkInPatientsAndEditLoadsOne)
{
    open([](frmWalkInUpdate &w) {
        EXPECT_EQ(w.ssWalkIn->Tab(), 0);
        EXPECT_FALSE(w.cmdSave->Enabled());
        search(w, "aq");
        EXPECT_EQ(w.txtSearch->Text(), "AQ");
        EXPECT_EQ(listed(w), (QStringList{"T101 MARIA", "T105 RAMON"}));
        EXPECT_EQ(w.grdTable->TextMatrix(0, 1), "Hospital #");
        EXPECT_EQ(w.grdTable->TextMatrix(0, 4), "Middle Name");
        EXPECT_TRUE(w.cmdEdit->Enabled());
        // Nobody found: Edit off, the list as it was.
        search(w, "ZZ");
        EXPECT_FALSE(w.cmdEdit->Enabled());
        EXPECT_EQ(listed(w), (QStringList{"T101 MARIA", "T105 RAMON"}));
        // The box now matches hospital numbers instead of names, so T105 alone replaces the two
        // patients listed before.
        ui::Choose(w.cmbSearchBy, "Hospital #");
        search(w, "T105");
        EXPECT_EQ(listed(w), QStringList{"T105 RAMON"});
        edit(w, "T105");
        EXPECT_EQ(w.ssWalkIn->Tab(), 1);
        EXPECT_TRUE(w.cmdSave->Enabled());
        EXPECT_EQ(w.txtHospNum->Text(), "T105");
        EXPECT_EQ(w.txtLastname->Text(), "AQUINO");
        EXPECT_EQ(w.txtMiddleName->Text(), "VILLA");
        EXPECT_TRUE(w.dtpBirthDate->Value().isNull()); // no birth date stored
        EXPECT_EQ(w.txtAge->Text(), "60");
        EXPECT_EQ(w.cmbSex->Text(), "MALE");
        EXPECT_EQ(w.cmbCivil->Text(), "SINGLE"); // no civil status stored
        ui::Click(w.cmdClose);
    });
    // One click on Close leaves the exit remark twice, and the three searches before Edit leave
    // none.
    EXPECT_TRUE(remarks().endsWith("Open Update Walk In Update Form; Click Edit; Exit Update Walk In Update "
                                   "Form; Exit Update Walk In Update Form; "));
}

TEST_F(WalkInMasterFile, EnterOrADoubleClickInTheListEditsOnlyAfterASearchFoundSomebody)
{
    open([](frmWalkInUpdate &w) {
        ui::Press(w.grdTable, platform::vbKeyReturn); // nothing searched yet
        EXPECT_EQ(w.ssWalkIn->Tab(), 0);
        EXPECT_EQ(w.txtHospNum->Text(), "");
        search(w, "BAUTISTA");
        // The double click alone must load the patient; Edit is not clicked.
        ui::DoubleClickCell(w.grdTable, 1, 1);
        EXPECT_EQ(w.ssWalkIn->Tab(), 1);
        EXPECT_EQ(w.txtHospNum->Text(), "T102");
        ui::Click(w.cmdClose);
    });
}

TEST_F(WalkInMasterFile, SaveCorrectsTheRecordAndListsItAgain)
{
    open([this](frmWalkInUpdate &w) {
        search(w, "CASTILLO");
        edit(w, "T103");
        EXPECT_EQ(w.dtpBirthDate->Value().toDate(), QDate(2019, 6, 30));
        EXPECT_EQ(w.cmbCivil->Text(), "CHILD");
        EXPECT_EQ(w.cmbSex->Text(), "FEMALE");
        ui::Type(w.txtMiddleName, "d'mello");
        ui::Type(w.txtAddress1, "3 luna st");
        // A null QTime beside a valid date gives midnight.
        w.dtpBirthDate->SetValue(QDateTime(QDate(2018, 6, 30), QTime()));
        w.txtAge->SetText("8");
        ui::Choose(w.cmbCivil, "SINGLE");
        // Queued ahead of the click, because the message comes up while Save is still running.
        dialogs.Answer("Patient's information has been updated.");
        ui::Click(w.cmdSave);
        EXPECT_EQ(w.ssWalkIn->Tab(), 0);
        EXPECT_EQ(w.txtHospNum->Text(), "");
        EXPECT_TRUE(w.dtpBirthDate->Value().isNull());
        EXPECT_TRUE(w.cmdSave->Enabled()); // stays on after a save
        EXPECT_EQ(listed(w), QStringList{"T103 ANA"});
        ui::Click(w.cmdClose);
    });
    // The window's words are stored as codes: FEMALE as F, SINGLE as 1. The closing bar is the
    // empty zip code.
    EXPECT_EQ(record("T103"), "CASTILLO|ANA|D'MELLO|2018-06-30|8|F|1|3 LUNA ST|SAN ISIDRO|");
    EXPECT_EQ(auditRows("SAVE EDITED"), "1001|SAVE EDITED WALK-IN DATA; WALKINNUM:T103");
}

TEST_F(WalkInMasterFile, AnUntickedBirthDateIsSavedAsNone)
{
    open([this](frmWalkInUpdate &w) {
        search(w, "BAUTISTA");
        edit(w, "T102");
        // A null value is the unticked state; the record then has nothing between CRUZ and 54, and
        // the age stays.
        w.dtpBirthDate->SetValue(QVariant());
        dialogs.Answer("Patient's information has been updated.");
        ui::Click(w.cmdSave);
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(record("T102"), "BAUTISTA|JOSE|CRUZ||54|M|1|4 MABINI AVENUE|POBLACION|");
}

TEST_F(WalkInMasterFile, APatientRemovedMeanwhileIsNotReportedUpdated)
{
    open([this](frmWalkInUpdate &w) {
        search(w, "DELA");
        edit(w, "T104");
        // Deleted after Edit has loaded it, so the window still holds a patient the table has
        // lost. Save must neither report success, put the row back nor write an audit row.
        exec("DELETE FROM PATIENT_DATA..tbCashPatient WHERE HospNum = 'T104'");
        ui::Type(w.txtFirstName, "X");
        dialogs.Answer("There is no walk-in patient T104.");
        ui::Click(w.cmdSave);
        EXPECT_EQ(w.txtHospNum->Text(), "T104"); // what was typed stays
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(record("T104"), "");
    EXPECT_EQ(auditRows("SAVE EDITED"), "");
}

TEST_F(WalkInMasterFile, LeavingTheBirthDateUpdatesAWrongAge)
{
    exec("UPDATE PATIENT_DATA..tbCashPatient SET Age = '30' WHERE HospNum = 'T102'");
    // Only the years count, not whether the birthday has passed: for a birth in November 1972, any
    // day of 2030 gives 58.
    const QString age = QString::number(QDate::currentDate().year() - 1972);
    open([&](frmWalkInUpdate &w) {
        search(w, "BAUTISTA");
        edit(w, "T102");
        // The age is checked when the focus leaves the date, so the date must have it first.
        ui::Focus(w.dtpBirthDate);
        dialogs.Answer("The patient's age will be updated to " + age + ".");
        ui::Focus(w.txtAddress1);
        EXPECT_EQ(w.txtAge->Text(), age);
        ui::Click(w.cmdClose);
    });
}

TEST_F(WalkInMasterFile, ARefusedAdministratorLogInSavesNothing)
{
    common::Prog.SetupLoginID = true;
    open([this](frmWalkInUpdate &w) {
        search(w, "BAUTISTA");
        edit(w, "T102");
        ui::Type(w.txtFirstName, "X");
        // The log-in window opens from within Save; cancelling it leads to the "Access denied!"
        // message, so both are queued before the click.
        dialogs.OnShow<KESTRA_User::frmUserLogin>(
            [](KESTRA_User::frmUserLogin &login) { ui::Click(login.cmdCancel); });
        dialogs.Answer("Access denied!");
        ui::Click(w.cmdSave);
        ui::Click(w.cmdClose);
    });
    // JOSE shows that the typed X never reached the table.
    EXPECT_EQ(record("T102"), "BAUTISTA|JOSE|CRUZ|1972-11-02|54|M|1|4 MABINI AVENUE|POBLACION|");
    EXPECT_EQ(auditRows("SAVE EDITED"), "");
}

} // namespace

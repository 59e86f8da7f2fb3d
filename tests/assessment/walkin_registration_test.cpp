// Walk-in registration as the clerk reaches it: "Add Walkin" of the
// assessment patient list, the patient typed in, Save; the stored patient,
// the counter, the audit row and the number handed back read back.
#include "walkin_fixture.h"

#include "assessment/frmwalkin.h"
#include "assessment/walkin_rules.h"
#include "components/logindialog.h"
#include "lookups/frmpatientlist.h"
#include "platform/forms/keys.h"

#include <QDate>

namespace {

class WalkInRegistration : public WalkInTest {
protected:
    WalkInRegistration()
    {
        // The assessment window, while open, takes the new number.
        assessment::AssessmentHandBack() = [this](const QString &hospNum) { handedBack << hospNum; };
    }
    // The patient list as the assessment opens it for walk-in patients;
    // "Add Walkin" closes it and opens the registration, which `fill` uses.
    void registerFromPatientList(const std::function<void(frmWalkIn &)> &fill)
    {
        dialogs.OnShow<frmPatientList>([](frmPatientList &list) {
            EXPECT_TRUE(list.cmdAddWalkIn->Visible()); // the demo registers walk-in patients
            ui::Click(list.cmdAddWalkIn);
        });
        dialogs.OnShow<frmWalkIn>(fill);
        frmPatientList &list = frmPatientList::Default();
        list.ListOption = 1;
        list.Show(platform::vbModal);
    }
    static void typePatient(frmWalkIn &w, const QString &birth)
    {
        ui::Type(w.txtSname, "o'brien");
        ui::Type(w.txtFname, "ana");
        ui::Type(w.txtMname, "cruz");
        ui::Type(w.txtHouse, "12 rizal st");
        ui::Type(w.txtBarangay, "san roque");
        ui::Type(w.txtBirth, birth);
    }
    QString patient(const QString &hosp)
    {
        return rowsOf(QStringLiteral("SELECT LastName, FirstName, MiddleName, Address1, Address2, ZipCode, "
                                     "CONVERT(varchar(10), BirthDate, 120), CivilStatusId, Age, Sex FROM "
                                     "PATIENT_DATA..tbCashPatient WHERE HospNum = '%1'")
                          .arg(hosp));
    }
    QStringList handedBack;
};

TEST_F(WalkInRegistration, SaveStoresThePatientUnderTheNextNumberAndHandsItBack)
{
    registerFromPatientList([](frmWalkIn &w) {
        EXPECT_EQ(w.Label6->Caption(), "Walk-In Patient Entry");
        EXPECT_TRUE(w.optSex(0)->Value());   // Male
        EXPECT_TRUE(w.optCivil(1)->Value()); // Single
        typePatient(w, "05/12/1980");
        ui::Press(w.txtBirth, platform::vbKeyReturn); // works out the age
        EXPECT_EQ(w.txtAge->Text(), QString::number(QDate::currentDate().year() - 1980));
        ui::Click(w.optSex(1));
        ui::Click(w.optCivil(2));
        ui::Click(w.cmdSave);
    });
    const QString age = QString::number(QDate::currentDate().year() - 1980);
    // The demo's counter stood at T105.
    EXPECT_EQ(patient("T106"), "O'BRIEN|ANA|CRUZ|12 RIZAL ST|SAN ROQUE||1980-05-12|2|" + age + "|F");
    EXPECT_EQ(counter(), "T106|106");
    EXPECT_EQ(auditRows("SAVE WALK-IN"), "1001|SAVE WALK-IN MASTERFILE; WALKINNUM:T106");
    EXPECT_EQ(handedBack, QStringList{"T106"});
    EXPECT_EQ(frmPatientList::Default().HospNumber, "T106");
    EXPECT_EQ(frmPatientList::Default().Idnumber, "T106");
    EXPECT_TRUE(frmWalkIn::Default().NewEntry());
    EXPECT_TRUE(remarks().endsWith("Open Walk-In Patient Entry; Click Save; Exit Walk-In Patient Entry; "));
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// Names typed on another keyboard (a Polish one's AltGr+L) or composed by
// an input method are put in capitals as the rest: every letter, also
// those whose capital lies beyond the Western page.
TEST_F(WalkInRegistration, LettersOfEveryKeyboardAreStoredInCapitals)
{
    registerFromPatientList([](frmWalkIn &w) {
        ui::Type(w.txtSname, QStringLiteral("\u0142ukasik"));       // łukasik
        ui::Compose(w.txtFname, QStringLiteral("\u0161\u00e1rka")); // šárka
        ui::Compose(w.txtMname, QStringLiteral("\u00ff"));          // ÿ
        ui::Type(w.txtMname, "ves");
        ui::Type(w.txtHouse, "1 rizal st");
        ui::Type(w.txtBarangay, "san roque");
        ui::Type(w.txtBirth, "05/12/1980");
        ui::Click(w.cmdSave);
    });
    EXPECT_TRUE(
        patient("T106").startsWith(QStringLiteral("\u0141UKASIK|\u0160\u00c1RKA|\u0178VES|1 RIZAL ST|")))
        << patient("T106").toStdString();
}

TEST_F(WalkInRegistration, ATakenNumberIsSkipped)
{
    exec("INSERT INTO PATIENT_DATA..tbCashPatient (HospNum, LastName) VALUES ('T106', 'TAKEN')");
    registerFromPatientList([](frmWalkIn &w) {
        typePatient(w, "05/12/1980");
        ui::Click(w.cmdSave);
    });
    EXPECT_EQ(handedBack, QStringList{"T107"});
    EXPECT_EQ(counter(), "T107|107");
    EXPECT_EQ(rowsOf("SELECT LastName FROM PATIENT_DATA..tbCashPatient WHERE HospNum = 'T106'"), "TAKEN");
}

TEST_F(WalkInRegistration, ABirthDateThatIsNoDateDrawsNoNumberAndStoresNothing)
{
    registerFromPatientList([this](frmWalkIn &w) {
        typePatient(w, "13/45/1980");
        dialogs.Answer("Pls enter a valid date to proceed..");
        ui::Click(w.cmdSave);
        EXPECT_EQ(w.txtSname->Text(), "O'BRIEN"); // what was typed stays
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(counter(), "T105|105");
    EXPECT_EQ(rowsOf("SELECT COUNT(*) FROM PATIENT_DATA..tbCashPatient"), "5");
    EXPECT_TRUE(handedBack.isEmpty());
    EXPECT_FALSE(frmWalkIn::Default().NewEntry());
    EXPECT_EQ(dialogs.Pending(), 0u);
    // Close leaves its remark, and the closing its own.
    EXPECT_TRUE(remarks().endsWith(
        "Open Walk-In Patient Entry; Exit Walk-In Patient Entry; Exit Walk-In Patient Entry; "));
}

TEST_F(WalkInRegistration, AFailedSaveTakesNoNumber)
{
    // The audit row cannot be written: the patient and the number go with it.
    exec("DROP TABLE BUILD_FILE..tbUserLog");
    registerFromPatientList([this](frmWalkIn &w) {
        typePatient(w, "05/12/1980");
        dialogs.Answer(QString(), platform::vbOK); // the server's refusal
        ui::Click(w.cmdSave);
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(counter(), "T105|105");
    EXPECT_EQ(rowsOf("SELECT COUNT(*) FROM PATIENT_DATA..tbCashPatient"), "5");
    EXPECT_TRUE(handedBack.isEmpty());
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// Both values belong to the window object, which outlives each opening:
// the next registration must start without them.
TEST_F(WalkInRegistration, TheNextOpeningKeepsNeitherTheCallerNorTheAddressCode)
{
    registerFromPatientList([](frmWalkIn &w) {
        w.AddressCode = QStringLiteral("1200"); // as a picked town leaves it
        ui::Click(w.cmdClose);
    });
    // The cashier's cash-patient list opens it without asking for the number.
    frmPatientList::Default().HospNumber = QStringLiteral("H0001");
    dialogs.OnShow<frmWalkIn>([](frmWalkIn &w) {
        EXPECT_FALSE(w.FromAssessment);
        EXPECT_EQ(w.AddressCode, "");
        typePatient(w, "05/12/1980");
        ui::Click(w.cmdSave);
    });
    frmWalkIn::Default().Show(platform::vbModal);
    EXPECT_EQ(rowsOf("SELECT ZipCode FROM PATIENT_DATA..tbCashPatient WHERE HospNum = 'T106'"), "");
    EXPECT_TRUE(handedBack.isEmpty());
    EXPECT_EQ(frmPatientList::Default().HospNumber, "H0001");
    EXPECT_TRUE(frmWalkIn::Default().NewEntry());
}

TEST_F(WalkInRegistration, WithTheLogInSetUpTheAdministratorsCodeStampsTheAuditRow)
{
    common::Prog.SetupLoginID = true;
    // A clerk at the workstation.
    common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("2001")));
    using KESTRA_User::frmUserLogin;
    registerFromPatientList([this](frmWalkIn &w) {
        typePatient(w, "05/12/1980");
        // Refused: no number drawn, nothing stored.
        dialogs.OnShow<frmUserLogin>([](frmUserLogin &login) { ui::Click(login.cmdCancel); });
        dialogs.Answer("Access denied!");
        ui::Click(w.cmdSave);
        EXPECT_EQ(counter(), "T105|105");
        dialogs.OnShow<frmUserLogin>([](frmUserLogin &login) {
            ui::Type(login.txtEmployeeCode, "1001");
            ui::Type(login.txtPassword, "admin");
            ui::Click(login.cmdOK);
        });
        ui::Click(w.cmdSave);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(counter(), "T106|106");
    EXPECT_EQ(auditRows("SAVE WALK-IN"), "1001|SAVE WALK-IN MASTERFILE; WALKINNUM:T106");
}

} // namespace

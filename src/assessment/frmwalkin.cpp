#include "assessment/frmwalkin.h"

#include "assessment/statements.h"
#include "assessment/walkin_rules.h"

#include "common/clsfunction.h"
#include "common/color_scheme.h"
#include "common/keyfilters.h"
#include "common/rights.h"
#include "common/save_mark.h"
#include "common/session.h"
#include "common/state.h"
#include "lookups/codesearch_component.h"
#include "lookups/frmpatientlist.h"
#include "lookups/lookup_pattern.h"
#include "platform/forms/keys.h"
#include "platform/forms/layout.h"
#include "platform/vb/birth_date.h"
#include "platform/vb/vb.h"

#include <QDate>

using namespace platform;
using common::Prog;

namespace {

const char *const kCivilCaptions[] = {"Child", "Single", "Married", "Widow/er", "Separated", "Divorced"};

} // namespace

void frmWalkIn::Design()
{
    FixedDialog(*this, QStringLiteral("Walk-In Patient Entry"), 7400, 6900);
    Place({{Shape2, nullptr, 0, 0, 7400, 600},
           {Shape1, nullptr, 0, 600, 7400, 60},
           {Image1, nullptr, 120, 60, 480, 480},
           {Label6, nullptr, 720, 150, 5000, 360, "Walk-In Patient Entry"},
           {fraName, nullptr, 120, 780, 7100, 1440, "Patient's Name"},
           {lblSname, fraName, 120, 300, 1500, 255, "Last Name "},
           {txtSname, fraName, 1700, 270, 5200, 315},
           {lblFname, fraName, 120, 660, 1500, 255, "First Name  "},
           {txtFname, fraName, 1700, 630, 5200, 315},
           {lblMname, fraName, 120, 1020, 1500, 255, "Middle Name "},
           {txtMname, fraName, 1700, 990, 5200, 315},
           {fraAddress, nullptr, 120, 2280, 7100, 1440, "Address"},
           {lblHouse, fraAddress, 120, 300, 1500, 255, "House No./Street"},
           {txtHouse, fraAddress, 1700, 270, 5200, 315},
           {lblBarangay, fraAddress, 120, 660, 1500, 255, "Barangay"},
           {txtBarangay, fraAddress, 1700, 630, 5200, 315},
           {lblTown, fraAddress, 120, 1020, 1500, 255, "Province/Town"},
           {txtTown, fraAddress, 1700, 990, 4700, 315},
           {cmdAddress, fraAddress, 6480, 990, 420, 315, "..."},
           {fraBirth, nullptr, 120, 3780, 7100, 720},
           {lblBirth, fraBirth, 120, 300, 1000, 255, "Birth Date"},
           {txtBirth, fraBirth, 1200, 270, 1800, 315},
           {lblAge, fraBirth, 3600, 300, 600, 255, "Age"},
           {txtAge, fraBirth, 4300, 270, 900, 315},
           {fraSex, nullptr, 120, 4560, 2000, 1320, "Sex"},
           {fraCivil, nullptr, 2220, 4560, 5000, 1320, "Civil Status"},
           {cmdSave, nullptr, 4320, 6060, 1400, 435, "&Save"},
           {cmdClose, nullptr, 5820, 6060, 1400, 435, "&Close"}});
    txtTown->SetLocked(true);
    for (int i = 0; i < 2; ++i) {
        optSex(i)->SetContainer(fraSex);
        optSex(i)->Move(240, 300 + i * 420, 1500, 285);
        optSex(i)->SetCaption(i == 0 ? QStringLiteral("Male") : QStringLiteral("Female"));
    }
    for (int i = 0; i < 6; ++i) {
        optCivil(i)->SetContainer(fraCivil);
        optCivil(i)->Move(240 + (i / 3) * 2400, 300 + (i % 3) * 320, 2100, 285);
        optCivil(i)->SetCaption(QString::fromLatin1(kCivilCaptions[i]));
    }
    optSex(0)->SetValue(true);
    optCivil(1)->SetValue(true);

    // Letters in upper case; Enter moves on like Tab (in the birth date
    // after working out the age).
    for (TextBox *box : {txtSname.get(), txtFname.get(), txtMname.get(), txtHouse.get(), txtBarangay.get(),
                         txtAge.get(), txtBirth.get()})
        box->KeyPress = [this, box](int &KeyAscii) {
            if (KeyAscii == vbKeyReturn) {
                KeyAscii = 0;
                if (box == txtBirth.get()) {
                    const QString age =
                        assessment::AgeFromBirth(txtBirth->Text(), QDate::currentDate().year());
                    if (!age.isEmpty()) txtAge->SetText(age);
                }
                SendKeys(QStringLiteral("{TAB}"));
                return;
            }
            KeyAscii = ModFunc::UpperCaseKey(KeyAscii);
        };
    cmdAddress->Click = [this] { cmdAddress_Click(); };
    cmdSave->Click = [this] { cmdSave_Click(); };
    cmdClose->Click = [this] { cmdClose_Click(); };
}

void frmWalkIn::Form_Load()
{
    // The town box starts empty, so does the code it stands for: a patient
    // for whom no address is picked gets none from an earlier registration.
    AddressCode.clear();
    common::ApplyColorScheme({this, Shape2, Label6});
    common::LogRemark(QStringLiteral("Open Walk-In Patient Entry; "));
}

void frmWalkIn::Form_Unload(int &)
{
    common::LogRemark(QStringLiteral("Exit Walk-In Patient Entry; "));
    // The next opening hands its number on only when its caller asks again.
    FromAssessment = false;
}

void frmWalkIn::cmdAddress_Click()
{
    // The code search's address list: a town picked fills the town box and
    // the code stored with the patient; a list closed unpicked leaves both.
    Sollen::clsCodeSearch &codeSearch = lookups::CodeSearchComponent();
    if (!codeSearch.SearchListing(QString(), 0)) return;
    const Sollen::AddressFound &address = codeSearch.AddressRecord();
    txtTown->SetText(address.Town + QStringLiteral(", ") + address.Province);
    AddressCode = address.ResultCode;
}

void frmWalkIn::cmdSave_Click()
{
    if (Prog.SetupLoginID && !ModFunc::AuthorizeAdministrator()) return;
    // The birth date is read as the save's procedure reads it.
    if (!platform::ReadBirthDate(txtBirth->Text())) {
        MsgBox(QStringLiteral("Pls enter a valid date to proceed.."), vbInformation,
               QStringLiteral("Message"));
        return;
    }
    assessment::WalkInPatient p;
    p.lastName = txtSname->Text();
    p.firstName = txtFname->Text();
    p.middleName = txtMname->Text();
    p.house = txtHouse->Text();
    p.barangay = txtBarangay->Text();
    p.addressCode = AddressCode;
    p.birthDate = txtBirth->Text();
    p.age = txtAge->Text();
    p.sex = optSex(0)->Value() ? QStringLiteral("M") : QStringLiteral("F");
    for (int i = 0; i < 6; ++i)
        if (optCivil(i)->Value()) p.civilStatus = QString::number(i);
    const QString employee = Prog.SetupLoginID ? Prog.AuthorizedEmployeeCode : common::UserEmployeeCode();
    try {
        // The number, the patient and the audit row together: a save that
        // fails takes no number, and a workstation saving at the same
        // moment waits for this number before it draws its own.
        // Kept after a lost commit: the number drawn is the patient's.
        common::SaveMarked(QStringLiteral("walk-in patient"), [&](common::SaveMark &mark) {
            Transaction save(common::Db());
            p.hospNum = assessment::NextWalkInNumber(common::Db());
            mark.Write(p.hospNum);
            common::Run(assessment::sql::AddCashPatient(p));
            common::Run(assessment::sql::LogUserUpdate(employee, Prog.CurrentSectionForm,
                                                       QStringLiteral("SAVE WALK-IN MASTERFILE; WALKINNUM:") +
                                                           p.hospNum));
            save.Commit();
        });
    } catch (const DbError &e) {
        // The patient may be registered: a second Save would register him
        // again under a new number.
        if (e.Number() == ErrCommitEndNotKnown) cmdSave->SetEnabled(false);
        MsgBox(DbErrorText(e), vbCritical, lookups::AppTitle);
        return;
    }
    common::LogRemark(QStringLiteral("Click Save; "));
    newEntry_ = true;
    if (FromAssessment) handBack(p.hospNum);
    Unload();
}

void frmWalkIn::handBack(const QString &hospNum)
{
    if (const assessment::WalkInHandBack &assessmentWindow = assessment::AssessmentHandBack())
        assessmentWindow(hospNum);
    frmPatientList &list = frmPatientList::Default();
    list.HospNumber = hospNum;
    list.Idnumber = hospNum;
}

void frmWalkIn::cmdClose_Click()
{
    common::LogRemark(QStringLiteral("Exit Walk-In Patient Entry; "));
    newEntry_ = false;
    Unload();
}

/*
 * Reads a stay's header from the server and puts it into the text boxes of a patient block.
 * PickPatient fills the two number boxes from the shared list, and LoadDetails reads those same
 * boxes back, so the numbers must be there before it runs. The block and the ledger's printing
 * share ReadPatientHeader.
 */
#include "cashier/ledger_patient.h"

#include "cashier/statements.h"

#include "common/session.h"
#include "lookups/frmpatientlist.h"
#include "platform/forms/forms.h"

namespace cashier {

namespace {

// The admitted in-patients, searched by last name.
constexpr int AdmittedInPatients = 3;
constexpr int ByLastName = 3;

} // namespace

QString PatientHeader::Address() const
{
    // An Address2 that is empty but not Null still adds the blank: "12 Main St" becomes "12 Main
    // St ".
    return address2Null ? address1 : address1 + QLatin1Char(' ') + address2;
}

PatientHeader ReadPatientHeader(const QString &hospNum, const QString &idNum, bool ledgerSpelling)
{
    PatientHeader h;
    platform::Recordset rs = common::Open(sql::PatientInfoForSOA(hospNum.trimmed(), idNum, ledgerSpelling));
    // Callers tell a missing stay by found staying false; the default address2Null then makes
    // Address() an empty text.
    if (rs.Eof()) return h;
    h.found = true;
    h.accountNum = rs.Text(QStringLiteral("AccountNum"));
    h.patientName = rs.Text(QStringLiteral("PatientName"));
    h.address1 = rs.Text(QStringLiteral("Address1"));
    h.address2Null = platform::valueIsNull(rs.Value(QStringLiteral("Address2")));
    h.address2 = rs.Text(QStringLiteral("Address2"));
    h.company = rs.Text(QStringLiteral("company"));
    h.hospNum = rs.Text(QStringLiteral("HospNum"));
    h.admDate = rs.Text(QStringLiteral("AdmDate"));
    h.admTime = rs.Text(QStringLiteral("AdmTime"));
    h.dcrDate = rs.Text(QStringLiteral("DcrDate"));
    h.dcrTime = rs.Text(QStringLiteral("DcrTime"));
    h.roomId = rs.Text(QStringLiteral("RoomID"));
    h.roomRate = rs.Text(QStringLiteral("RoomRate"));
    return h;
}

QString PatientType(const QString &idNum)
{
    // The empty test must come first, since back() needs a character. "910001" gives "I";
    // "910001OPD", or a number with a trailing blank, gives "O".
    return !idNum.isEmpty() && idNum.back().isDigit() ? QStringLiteral("I") : QStringLiteral("O");
}

void PatientBlock::PickPatient()
{
    // The list is one shared instance, so its search settings are set before each Show; being
    // modal, it returns only once the user is done, and the numbers are read after that.
    frmPatientList &list = frmPatientList::Default();
    list.ListOption = AdmittedInPatients;
    list.SearchField = ByLastName;
    list.SearchString = search->Text();
    list.ComboBoxEnable = true;
    list.Show(platform::vbModal);
    hospNum->SetText(list.HospNumber);
    idNum->SetText(list.Idnumber);
}

void PatientBlock::LoadDetails()
{
    const PatientHeader h = ReadPatientHeader(hospNum->Text(), idNum->Text());
    if (!h.found) return;
    name->SetText(h.patientName);
    company->SetText(h.company);
    room->SetText(h.roomId);
    // The room rate box is optional and may be null; the other boxes are used unchecked and must
    // be set.
    if (roomRate) roomRate->SetText(h.roomRate);
}

} // namespace cashier

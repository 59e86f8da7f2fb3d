/*
 * Turns a picked admission into the texts of a request window's header and settles which doctor,
 * history and diagnosis go with it. Nothing is kept between calls, so the caller carries each
 * result on: HistoryNumber chooses the number, ReadBriefHistory queries with it, and
 * FillFromHistory turns the row into box changes. ReadBriefHistory and IsMerovinPatient use the
 * database, and both treat a result that is not open like one without rows.
 */
#include "requests/patient_header.h"

#include "requests/statements.h"

#include "common/masters.h"
#include "components/galvet.h"
#include "lookups/lookup_pattern.h"
#include "platform/database/database.h"

namespace requests {

QString GenderText(const QString &sex)
{
    // The match is exact, so "m" or "M " also gives Female. SexIndex makes the same test, and the
    // two must change together or the text and the option button would disagree.
    return sex == QLatin1String("M") ? QStringLiteral("Male") : QStringLiteral("Female");
}

int SexIndex(const QString &sex)
{
    return sex == QLatin1String("M") ? 0 : 1;
}

AdmissionHeader HeaderOf(const Galvet::clsInpatientSearch &a)
{
    AdmissionHeader h;
    h.lastName = a.LastName;
    h.firstName = a.FirstName;
    h.middleName = a.MiddleName;
    h.hospNo = a.HospitalNumber;
    h.admNo = a.Idnumber;
    h.roomNo = a.RoomID;
    h.admDate = a.AdmDate;
    h.birth = a.BirthDate;
    h.age = a.Age;
    h.house = a.HouseStreet;
    h.barangay = a.Barangay;
    h.town = a.Town + QStringLiteral(", ") + a.Province;
    h.civil = ModFunc::GetCivilStatus(a.CivilStatus);
    h.gender = GenderText(a.Sex);
    h.sexIndex = SexIndex(a.Sex);
    h.account = a.AccountNum + QStringLiteral(" ") + a.company;
    h.billingDate = a.BillingDate;
    return h;
}

QString DoctorDisplayName(const QString &last, const QString &first, const QString &middle)
{
    return last + QStringLiteral(", ") + first + QStringLiteral(" ") + middle;
}

DoctorBoxes RequestingDoctor(const DoctorBoxes &typed, const DoctorBoxes &attending)
{
    DoctorBoxes d = typed;
    // A typed name without a code blocks the attending doctor here, then loses its name on the
    // next line: id "" with name "Cruz" ends as id "0" and an empty name.
    if (d.name.trimmed().isEmpty() && d.id.trimmed().isEmpty()) d = attending;
    if (d.id.trimmed().isEmpty()) d = {QStringLiteral("0"), QString()};
    return d;
}

std::optional<HistoryRow> ReadBriefHistory(platform::Connection &db, const QString &number,
                                           const QString &reason, const QString &history)
{
    platform::Recordset rs = db.Execute(sql::BriefHistory(number, reason, history));
    if (!rs.IsOpen() || rs.Eof()) return std::nullopt;
    auto column = [&rs](const char *name) {
        const QString n = QString::fromLatin1(name);
        // A column the result lacks reads as empty text, so the lookup by name is made only for
        // columns that exist.
        return rs.FieldIndex(n) < 0 ? QString() : lookups::ApostrophesToBackticks(rs.Text(n));
    };
    HistoryRow row;
    row.chiefComplaint = column("ChiefComplaint");
    row.admDiagnosis = column("AdmDiagnosis");
    row.imagingReason = column("ImagingReason");
    row.surgicalReason = column("SurgicalReason");
    row.reason = column("Reason");
    return row;
}

DiagnosisFill FillFromHistory(common::RequestKind kind, const HistoryRow &row)
{
    DiagnosisFill f;
    if (kind == common::RequestKind::InPatient) {
        f.diagnosis = row.admDiagnosis;
    } else {
        f.diagnosis = row.chiefComplaint;
        // Left unset, not set to empty, when there is no text, so the caller can tell "leave the
        // box alone" from "clear it". An in-patient's reason is never set here.
        if (!row.reason.isEmpty()) f.reason = row.reason;
    }
    if (!row.surgicalReason.isEmpty()) f.history = row.surgicalReason;
    return f;
}

QString HistoryNumber(const QString &stayBox, const QString &openerIdNum, bool openerSetIdNum)
{
    if (!stayBox.isEmpty()) return stayBox;
    return openerSetIdNum ? openerIdNum : QString();
}

bool IsMerovinPatient(platform::Connection &db, const QString &registration)
{
    platform::Recordset rs = db.Execute(sql::MerovinPatient(registration));
    if (!rs.IsOpen() || rs.Eof()) return false;
    bool ok = false;
    // The flag may come as a number or a word: "1" and "-1" parse to non-zero and give true, "0"
    // gives false. "True" fails the parse and is compared as text below, where an empty value
    // gives false.
    const double flag = rs.Text(0).trimmed().toDouble(&ok);
    if (ok) return flag != 0;
    return rs.Text(0).trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

} // namespace requests

#include "cashier/discharge_rules.h"

#include "cashier/statements.h"

#include "charges/save_values.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/database/database.h"
#include "platform/vb/vb.h"

namespace cashier {

namespace vb = platform::vb;

namespace {

QString textOf(const platform::Recordset &rs, const QString &field)
{
    return rs.IsNull(field) ? QString() : rs.Text(field);
}

QString dateOf(const platform::Recordset &rs, const QString &field)
{
    return rs.IsNull(field) ? QString() : NoticeDateText(rs.Value(field));
}

} // namespace

QString NoticeDateText(const QVariant &value)
{
    if (!value.isValid() || value.isNull()) return {};
    return vb::FormatDateTime(value, vb::vbGeneralDate);
}

bool LabReportsPending(const QString &idNum, const QString &revenueId)
{
    platform::Recordset rs = common::Open(sql::CheckWithPending(idNum, revenueId));
    const bool pending = rs.IsOpen() && !rs.Eof() && !rs.IsNull(QStringLiteral("Total")) &&
                         vb::Val(rs.Text(QStringLiteral("Total"))) > 0;
    if (rs.IsOpen()) rs.Close();
    return pending;
}

std::optional<NoticeRecord> LoadNoticeRecord(const QString &idNum, const QString &revenueId,
                                             const QString &notClearedBy)
{
    platform::Recordset rs = common::Open(sql::LoadDischargeNoticePatient(idNum, revenueId));
    if (!rs.IsOpen() || rs.Eof()) return std::nullopt;
    NoticeRecord r;
    r.hospNum = textOf(rs, QStringLiteral("HospNum"));
    r.idNum = textOf(rs, QStringLiteral("IdNum"));
    r.admDate = dateOf(rs, QStringLiteral("AdmDate"));
    r.roomId = textOf(rs, QStringLiteral("RoomID"));
    r.doctor = textOf(rs, QStringLiteral("Doctor"));
    r.lastName = textOf(rs, QStringLiteral("LastName"));
    r.firstName = textOf(rs, QStringLiteral("FirstName"));
    r.middleName = textOf(rs, QStringLiteral("MiddleName"));
    r.noticeDate = dateOf(rs, QStringLiteral("NoticeDate"));
    r.orderedDate = dateOf(rs, QStringLiteral("OrderedDate"));
    r.dischargeNurse = textOf(rs, QStringLiteral("DischargeNurse"));
    r.remarks = textOf(rs, QStringLiteral("Remarks"));
    r.cleared = !rs.IsNull(QStringLiteral("ClearDate"));
    r.clearDate = r.cleared ? dateOf(rs, QStringLiteral("ClearDate")) : QStringLiteral("For clearing");
    r.clearedBy = rs.IsNull(QStringLiteral("UserID")) ? notClearedBy : rs.Text(QStringLiteral("UserID"));
    if (r.cleared) r.clearRemarks = textOf(rs, QStringLiteral("ClearRemarks"));
    rs.Close();
    return r;
}

QString ClearanceAuditText(const QString &idNum)
{
    return QStringLiteral("SAVE CLEARANCE OF PATIENT; IDNUM:") + idNum;
}

void ClearForDischarge(const Clearance &clearance)
{
    platform::Transaction transaction(common::Db());
    common::Run(sql::ClearPatientForDischarge(clearance.idNum, clearance.revenueId, clearance.employee,
                                              charges::Backticked(clearance.remarks)));
    common::Run(
        sql::LogUserUpdate(clearance.employee, clearance.sectionForm, ClearanceAuditText(clearance.idNum)));
    transaction.Commit();
}

QVariantList PatientLedgerValues(const QString &hospNum, const QString &idNum)
{
    platform::Recordset rs = common::Open(sql::PatientInfoForSoa(hospNum, idNum));
    const bool found = rs.IsOpen() && !rs.Eof();
    auto column = [&](const char *name) { return found ? textOf(rs, QString::fromLatin1(name)) : QString(); };
    const QString trimmed = idNum.trimmed();
    QString type;
    if (found)
        type = !trimmed.isEmpty() && trimmed.back().isDigit() ? QStringLiteral("I") : QStringLiteral("O");
    QVariantList values{type,
                        idNum,
                        common::Prog.HospitalName,
                        common::Prog.HospitalAddress,
                        QString(),
                        column("PatientName"),
                        QString(),
                        QString(),
                        column("AccountNum"),
                        column("company"),
                        column("HospNum"),
                        column("AdmDate"),
                        column("DcrDate"),
                        column("RoomID")};
    if (rs.IsOpen()) rs.Close();
    return values;
}

} // namespace cashier

/*
 * Reads discharge notices, records a patient's clearance and gathers the heading values of a
 * patient's ledger. Loading a notice turns a database row into display text, with NULL columns
 * made empty. Clearing reuses that load inside its own transaction to see whether someone else was
 * first, and writes only when nobody was. The readers close their recordsets once the values are
 * copied out.
 */
#include "cashier/discharge_rules.h"

#include "cashier/statements.h"

#include "charges/save_values.h"
#include "common/save_mark.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/database/database.h"
#include "platform/vb/vb.h"

namespace cashier {

namespace vb = platform::vb;

namespace {

QString dischargeColumnText(const platform::Recordset &rs, const QString &field)
{
    return rs.IsNull(field) ? QString() : rs.Text(field);
}

QString dischargeColumnDate(const platform::Recordset &rs, const QString &field)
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
    // Each test guards the one after it. No row or a NULL total means nothing is pending.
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
    r.hospNum = dischargeColumnText(rs, QStringLiteral("HospNum"));
    r.idNum = dischargeColumnText(rs, QStringLiteral("IdNum"));
    r.admDate = dischargeColumnDate(rs, QStringLiteral("AdmDate"));
    r.roomId = dischargeColumnText(rs, QStringLiteral("RoomID"));
    r.doctor = dischargeColumnText(rs, QStringLiteral("Doctor"));
    r.lastName = dischargeColumnText(rs, QStringLiteral("LastName"));
    r.firstName = dischargeColumnText(rs, QStringLiteral("FirstName"));
    r.middleName = dischargeColumnText(rs, QStringLiteral("MiddleName"));
    r.noticeDate = dischargeColumnDate(rs, QStringLiteral("NoticeDate"));
    r.orderedDate = dischargeColumnDate(rs, QStringLiteral("OrderedDate"));
    r.dischargeNurse = dischargeColumnText(rs, QStringLiteral("DischargeNurse"));
    r.remarks = dischargeColumnText(rs, QStringLiteral("Remarks"));
    r.cleared = !rs.IsNull(QStringLiteral("ClearDate"));
    // The text takes the place of a date, so code that needs to know whether the patient is
    // cleared must test `cleared`, not whether this field is empty.
    r.clearDate =
        r.cleared ? dischargeColumnDate(rs, QStringLiteral("ClearDate")) : QStringLiteral("For clearing");
    // Depends on the user column alone, not on the clear date; the caller chooses what stands for
    // no user.
    r.clearedBy = rs.IsNull(QStringLiteral("UserID")) ? notClearedBy : rs.Text(QStringLiteral("UserID"));
    if (r.cleared) r.clearRemarks = dischargeColumnText(rs, QStringLiteral("ClearRemarks"));
    rs.Close();
    return r;
}

QString ClearanceAuditText(const QString &idNum)
{
    return QStringLiteral("SAVE CLEARANCE OF PATIENT; IDNUM:") + idNum;
}

// Empty when this call recorded the clearance; otherwise the record of the earlier clearance, with
// nothing written by this call.
std::optional<NoticeRecord> ClearForDischarge(const Clearance &clearance)
{
    std::optional<NoticeRecord> clearedBefore;
    common::SaveMarked(QStringLiteral("discharge clearance"), [&](common::SaveMark &mark) {
        platform::Transaction transaction(common::Db());
        // Read under the hold: on the department server a read does not wait
        // for a clearance under way at another workstation.
        common::Run(sql::HoldDischargeNotice(clearance.idNum));
        // The empty last argument leaves clearedBy blank, with no placeholder, if the earlier
        // clearance has no user.
        if (auto now = LoadNoticeRecord(clearance.idNum, clearance.revenueId, QString());
            now && now->cleared) {
            // Returning here skips the commit, so the transaction ends without saving and the hold
            // is let go. The captured variable carries the record out, since the lambda itself
            // returns nothing.
            clearedBefore = now;
            return;
        }
        mark.Write(clearance.idNum.trimmed());
        // The clearance and its audit row share the transaction: if the audit row fails, the
        // clearance is not kept either.
        common::Run(sql::ClearPatientForDischarge(clearance.idNum, clearance.revenueId, clearance.employee,
                                                  charges::Backticked(clearance.remarks)));
        common::Run(sql::LogUserUpdate(clearance.employee, clearance.sectionForm,
                                       ClearanceAuditText(clearance.idNum)));
        transaction.Commit();
    });
    return clearedBefore;
}

// Gives fourteen values identified only by their position. The empty strings hold places, so
// removing one would shift everything after it.
QVariantList PatientLedgerValues(const QString &hospNum, const QString &idNum)
{
    platform::Recordset rs = common::Open(sql::PatientInfoForSOA(hospNum.trimmed(), idNum, true));
    const bool found = rs.IsOpen() && !rs.Eof();
    // Without a matching row the columns become empty text, and the list keeps its length.
    auto column = [&](const char *name) {
        return found ? dischargeColumnText(rs, QString::fromLatin1(name)) : QString();
    };
    const QString trimmed = idNum.trimmed();
    QString type;
    // The last character of the admission number decides: "12345" gives "I" and "12345B" gives
    // "O", as does a blank number. With no row the type stays empty.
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

#include "results/result_withdrawal.h"

#include "results/periphery_statements.h"
#include "results/statements.h"

#include "common/clsfunction.h"
#include "common/doctors.h"
#include "common/save_mark.h"
#include "common/section_catalog.h"
#include "common/session.h"
#include "lookups/clspatientinfo.h"
#include "platform/vb/vb.h"

namespace results {

std::optional<VerifiedResultDetails> FindVerifiedResult(const QString &gtype, const QString &requestNum,
                                                        const QString &hospNum)
{
    platform::Recordset rs = common::Open(sql::InquiryResult(gtype, requestNum));
    if (!rs.IsOpen() || rs.Eof()) return std::nullopt;
    // The doctor values follow whoever is connected now (a rights log-in
    // may have changed him).
    QString user;
    StoredProcs::LoadCurrentDoctor(user);
    VerifiedResultDetails d;
    d.exam = rs.Text(QStringLiteral("Examination"));
    d.radiologist = rs.Text(QStringLiteral("Radiologist"));
    d.dateVerified = platform::vb::Format(rs.Value(QStringLiteral("ResultDate")), "mm/dd/yyyy hh:mm:ss");
    rs.Close();
    lookups::clsPatientInfo patient;
    if (patient.Search(hospNum)) {
        d.patientName = patient.FirstName() + QLatin1Char(' ') + patient.LastName();
        d.ageSex = patient.Sex() + QLatin1Char('/') + patient.Age();
    } else {
        d.patientName = QStringLiteral(" ");
        d.ageSex = QStringLiteral("/");
    }
    return d;
}

bool ReasonIsEmpty(const QString &reason)
{
    return reason.trimmed().isEmpty();
}

bool SameResult(const VerifiedResultDetails &a, const VerifiedResultDetails &b)
{
    return a.exam == b.exam && a.radiologist == b.radiologist && a.dateVerified == b.dateVerified;
}

void WithdrawVerifiedResult(const VerifiedWithdrawal &w)
{
    common::SaveMarked(QStringLiteral("withdrawal of the result"), [&](common::SaveMark &mark) {
        platform::Transaction transaction(common::Db());
        mark.Write(w.requestNum.trimmed());
        // The result is held as a result window's save holds it: a save under
        // way elsewhere ends before the result is read again here (a read does
        // not wait for it on the department server), and one begun meanwhile
        // waits until the withdrawal ends and finds the result gone.
        common::Run(sql::HoldResult(common::SectionFormOf(w.section), w.requestNum.trimmed(), w.section));
        const std::optional<VerifiedResultDetails> now = FindVerifiedResult(w.gtype, w.requestNum, w.hospNum);
        if (!now || !SameResult(*now, w.checked)) throw ResultChangedMeanwhile{};
        common::Run(sql::DeleteWrongResult(w.requestNum, w.section, w.hospNum, w.employee, w.reason));
        common::FunctionLib().Update_LogFile(
            w.auditEmployee, QStringLiteral("Cancelled Result with administrator right,") + w.requestNum +
                                 QLatin1Char('-') + w.patientName + QStringLiteral("; ") + w.employee);
        transaction.Commit();
    });
}

void CancelResultByRequest(const QString &requestNum, const QString &section, const QString &user,
                           const QString &sectionForm)
{
    common::SaveMarked(QStringLiteral("cancellation of the result"), [&](common::SaveMark &mark) {
        platform::Transaction transaction(common::Db());
        mark.Write(requestNum.trimmed());
        common::Run(sql::CancelResult(requestNum.trimmed(), section));
        common::Run(
            sql::LogUserUpdate(user, sectionForm, QStringLiteral("CANCEL RESULT (%1)").arg(requestNum)));
        transaction.Commit();
    });
}

} // namespace results

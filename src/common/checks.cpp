/*
 * Answers questions about requests, exams and patients by reading database rows, and marks results
 * as released. Each check that finds no row has a set answer for it, and some put the decision to
 * the user in a message box. For results, the section's form picks the history table, and two
 * snapshots taken at different times are compared to notice a withdrawal. Releasing goes through
 * one raising function, which a second one wraps with a message and a hook. The current section
 * and settings come from Prog.
 */
#include "common/checks.h"

#include "common/messages.h"
#include "common/section_catalog.h"
#include "common/session.h"
#include "common/state.h"
#include "common/statements.h"
#include "common/textconv.h"

#include <QRegularExpression>

using common::Prog;
namespace sql = common::statements;

namespace common {

// Returns a reference to one static object, so assigning to the call's result installs the hook.
// It is empty until then, and calling an empty std::function throws, so test it first.
std::function<void()> &AfterResultReleased()
{
    static std::function<void()> hook;
    return hook;
}

// The first character may not be a digit and a dot is refused, so "tbCTResultHistory" passes while
// "2tb", "dbo.tbX" and an empty name fail.
bool IsPlainSqlName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

// The match is exact and case-sensitive. Any other form, an empty one included, falls through to
// the general table, so a section given its own history table needs a line here.
QString ResultHistoryTableOfForm(const QString &sectionForm)
{
    if (sectionForm == QLatin1String("XRAY")) return QStringLiteral("tbXrResultHistory");
    if (sectionForm == QLatin1String("ULTRA")) return QStringLiteral("tbUltraResultHistory");
    if (sectionForm == QLatin1String("CTSCAN")) return QStringLiteral("tbCTResultHistory");
    if (sectionForm == QLatin1String("MRI")) return QStringLiteral("tbMRIResultHistory");
    if (sectionForm == QLatin1String("MAMMO")) return QStringLiteral("tbMAMMOResultHistory");
    if (sectionForm == QLatin1String("OBULTRA")) return QStringLiteral("tbOBResultHistory");
    if (sectionForm == QLatin1String("NUCLEAR")) return QStringLiteral("tbNucResultHistory");
    return QStringLiteral("tbRadioResultHistory");
}

ResultOnFile ReadResultOnFile(const QString &requestNum, const QString &revenueId)
{
    ResultOnFile r;
    r.stored = !common::Open(sql::ResultRowOfRequest(requestNum, revenueId)).Eof();
    r.withdrawals = ResultWithdrawals(requestNum, revenueId);
    return r;
}

int ResultWithdrawals(const QString &requestNum, const QString &revenueId)
{
    platform::Recordset rs = common::Open(
        sql::WithdrawnResultTexts(ResultHistoryTableOfForm(SectionFormOf(revenueId)), requestNum));
    // The first column of the first row is the count. No row, or text that is no whole number,
    // counts as 0.
    return rs.Eof() ? 0 : rs.Text(0).toInt();
}

// Both tests are needed. From stored with 1 withdrawal to stored with 2, the row is there again
// but the text was replaced, so the answer is true. From not stored with 0 to stored with 0, a
// first result was entered, and the answer is false.
bool WithdrawnSince(const ResultOnFile &shown, const ResultOnFile &now)
{
    return (shown.stored && !now.stored) || now.withdrawals > shown.withdrawals;
}

} // namespace common

namespace ModFunc {

bool CheckExamAlreadyRequested(const QString &admissionNumber, const QString &itemCode,
                               const QString &requestType)
{
    platform::Recordset rs = common::Open(
        sql::NurseExamStatus(admissionNumber.trimmed(), itemCode.trimmed(), requestType.trimmed()));
    if (rs.Eof()) return false;
    const int answer =
        platform::MsgBox(QStringLiteral(" The Item is already requested at %1. Do you want to proceed? ")
                             .arg(rs.Text(QStringLiteral("RequestDate")).trimmed()),
                         platform::vbOKCancel, QStringLiteral("Message "));
    return answer == platform::vbCancel;
}

// Answers in the same sense as CheckExamAlreadyRequested, but the box has Yes and No buttons, so
// here No is what drops the entry.
bool CheckExamPostedToday(const QString &admissionNumber, const QString &itemCode, const QString &requestType)
{
    platform::Recordset rs = common::Open(
        sql::NurseExamPosted(admissionNumber.trimmed(), itemCode.trimmed(), requestType.trimmed()));
    if (rs.Eof()) return false;
    const int answer = platform::MsgBox(
        QStringLiteral("This Request has been PROCCESSED TODAY AT %1! Do you wish to REPEAT it ?")
            .arg(rs.Text(QStringLiteral("processdate")).trimmed()),
        platform::vbYesNo | platform::vbCritical, QStringLiteral("Message "));
    return answer == platform::vbNo;
}

void CheckOldAccounts(const QString &admissionNumber)
{
    platform::Recordset rs = common::Open(sql::OldAccounts(admissionNumber));
    if (rs.Eof()) return;
    QString amount = rs.Text(QStringLiteral("Amount"));
    // A row may come back with no amount. It is then shown as 0, and the message still appears.
    if (amount.isEmpty()) amount = QStringLiteral("0");
    platform::MsgBox(QStringLiteral("The patient has unpaid bill of ") + amount, platform::vbInformation,
                     QStringLiteral("Message"));
}

// Decides in steps: the setting, then the exam's row, then the patient's flag, and last the exam's
// own Unrestricted mark. With a flag of "0", an exam marked "1" gives true and one marked "0"
// gives false, unless itemId is empty.
bool IsExamAllowedForPatient(QString &revenueId, const QString &itemId, const QString &idNum)
{
    if (revenueId.isEmpty()) revenueId = Prog.CurrentRevenueID;
    if (common::TextToDouble(Prog.RisSetting49) == 0) return false;

    // The section group chooses the patient's flag; a section without one
    // never puts the patient under cash basis.
    const QString &flagColumn = common::SectionKindOfGroup(Prog.CurrentGtype).CashBasisFlag;
    platform::Recordset patient = common::Open(sql::PatientCashBasis(flagColumn, idNum));
    // Stands when the patient has no row, and then leads to true below, provided the exam has a
    // row.
    QString flag = QStringLiteral("True");
    if (!patient.Eof()) flag = patient.Text(QStringLiteral("Okey"));

    // Supplies of these departments are exams drawn from a stock location;
    // every other exam is in its section's exam master.
    static const std::pair<const char *, const char *> stockLocations[] = {
        {"CX", "117"}, {"CY", "22"}, {"WM", "236"}, {"WS", "237"}, {"UP", "235"}, {"XS", "233"}};
    const QString &rev = revenueId;
    QString examSql =
        sql::ExamMasterRow(common::ExamMasterOfSection(rev), QStringLiteral("Unrestricted"), itemId, rev);
    // Replaces the exam master statement when the code is listed: "CY" reads the item from
    // location "22". The codes differ, so at most one entry applies.
    for (const auto &[code, location] : stockLocations)
        if (rev == QLatin1String(code)) examSql = sql::StockItemUnrestricted(QLatin1String(location), itemId);
    platform::Recordset exam = common::Open(examSql);

    // Comes before the flag is looked at, so an exam without a row is refused outside "MD"
    // whatever the patient's flag says.
    if (exam.Eof()) return rev == QLatin1String("MD");
    // The flag reads "True"/"False" from a bit column, "1"/"0" from text.
    const auto restricted = common::TextToBool(flag);
    // A flag that cannot be read as true or false is treated like a true one.
    if (!restricted.has_value() || *restricted) return true;
    return exam.Text(QStringLiteral("Unrestricted")) == QLatin1String("1") || itemId.isEmpty();
}

bool HasPendingRequest(const QString &idNum)
{
    // Looks in the current section only, taken from Prog and not from the caller.
    platform::Recordset rs = common::Open(sql::PendingRequestOfPatient(idNum, Prog.CurrentRevenueID));
    return !rs.Eof();
}

} // namespace ModFunc

namespace StoredProcs {

void CheckCurrentCharges(const QString &idNum, const QString &revenueId, const QString &itemId,
                         const QString &examDescription)
{
    platform::Recordset rs = common::Open(sql::CurrentCharges(idNum, revenueId, itemId));
    // The row test must come first, since there is no amount to read without a row. Zero and
    // negative amounts give no warning.
    if (rs.Eof() || common::ValueToCurrency(rs.Value(QStringLiteral("Amount"))) <= platform::Currency{})
        return;
    platform::MsgBox(QStringLiteral("Patient was already charged with (%1) %2 at %3")
                         .arg(itemId, examDescription, rs.Text(QStringLiteral("DateCharge"))),
                     platform::vbInformation, QStringLiteral("WARNING!"));
}

namespace {
platform::Recordset verification(const QString &requestNum, const QString &revenueId)
{
    return common::Open(sql::ResultVerified(requestNum, revenueId));
}
} // namespace

// Needs a filled VerifyByID, whereas IsResultVerifiedAny is content with the row. A row with that
// field empty gives false here and true there.
bool IsResultVerified(const QString &requestNum, const QString &revenueId)
{
    platform::Recordset rs = verification(requestNum, revenueId);
    return !rs.Eof() && !rs.Text(QStringLiteral("VerifyByID")).isEmpty();
}

bool IsResultVerifiedAny(const QString &requestNum, const QString &revenueId)
{
    return !verification(requestNum, revenueId).Eof();
}

void MarkResultReleasedOrRaise(const QString &requestNum, const QString &hospNum, const QString &resultTable)
{
    // The name becomes part of the statement's text, so it is checked before anything is sent.
    if (!common::IsPlainSqlName(resultTable))
        throw platform::DbError(208, QStringLiteral("Invalid object name '%1'.").arg(resultTable));
    common::Run(sql::MarkResultReleased(resultTable, requestNum, hospNum));
}

void MarkResultReleased(const QString &requestNum, const QString &hospNum, const QString &resultTable)
{
    try {
        MarkResultReleasedOrRaise(requestNum, hospNum, resultTable);
    } catch (const std::exception &e) {
        platform::MsgBox(QStringLiteral("unable to update as isReleased.") + platform::NewerReleaseNote(e),
                         platform::vbInformation, common::ProgramTitle);
        // Leaves before the hook, so the hook runs only after a mark that succeeded.
        return;
    }
    // Stands outside the try block, so an error thrown by the hook reaches the caller and is not
    // reported as a failed mark.
    if (common::AfterResultReleased()) common::AfterResultReleased()();
}

int GetChargeCount(const QString &revenueId, const QString &itemId)
{
    platform::Recordset rs = common::Open(sql::ChargeCount(revenueId, itemId));
    if (rs.Eof()) return 0;
    // Text that does not convert to a whole number counts as 0, the same as no row.
    return common::TextToInt(rs.Text(QStringLiteral("ChargeCount"))).value_or(0);
}

bool IsEmailCharge(const QString &revenueId, const QString &itemId)
{
    platform::Recordset rs = common::Open(sql::EmailCharge(revenueId, itemId));
    // Only the exact text "1" means yes.
    return !rs.Eof() && rs.Text(QStringLiteral("isEmailCharge")) == QLatin1String("1");
}

} // namespace StoredProcs

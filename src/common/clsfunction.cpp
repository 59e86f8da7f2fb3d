/*
 * Handles request holds, log-in remarks, reader rates, item saving and the previous-patient
 * search, mostly through the one object FunctionLib returns. A hold is a mark in the request table
 * of the request's section, so each hold method first resolves that table's name and then reads or
 * writes the mark there. GetPatient leaves its result in the object's public fields, so users of
 * the shared object see the patient found last. Failures differ by method: remark writing swallows
 * them, item saving shows a message, and the hold methods let them through.
 */
#include "common/clsfunction.h"

#include "common/messages.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "common/statements.h"
#include "common/textconv.h"

using common::Prog;
namespace sql = common::statements;

namespace {
// The picker lives in a function-local static, so it exists on first use whatever the start-up
// order of other static objects. It is empty until one is set, and GetPatient tests for that
// before calling it.
clsFunction::PreviousPatientPicker &pickerSlot()
{
    static clsFunction::PreviousPatientPicker picker;
    return picker;
}

// The request table of a section; "" when the section is unknown or names a
// table that cannot stand in SQL text.
QString requestTable(const QString &revenueId)
{
    platform::Recordset rs = common::Open(sql::RequestTableOfSection(revenueId));
    if (rs.Eof()) return {};
    const QString table = rs.Text(QStringLiteral("RequestTableName")).trimmed();
    // The name becomes part of the SQL text, so one character other than a letter, digit or
    // underscore rejects the whole name: "A_1" passes, "A.1" gives "" because of the dot. Callers
    // treat "" as an unknown section and run no statement.
    for (const QChar c : table)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_')) return {};
    return table;
}

// The same of a request's section, the user's sections read again first when
// it is not the current one: both in one round trip (a user of no section
// reads the whole list between, and the table goes on its own).
QString requestTableAfterSections(const QString &revenueId)
{
    if (revenueId != Prog.CurrentRevenueID) {
        // The second statement is the same one requestTable opens below; keep the arguments of
        // both alike, or the row read ahead is not the one asked for.
        platform::ReadAhead({sql::DepartmentSections(common::UserEmployeeCode(), true, sql::SectionList),
                             sql::RequestTableOfSection(revenueId)});
        ModFunc::LoadUserSections(true);
    }
    return requestTable(revenueId);
}
} // namespace

void clsFunction::SetPreviousPatientPicker(PreviousPatientPicker picker)
{
    pickerSlot() = std::move(picker);
}

platform::Currency clsFunction::ReaderRate(const QString &revenueId, const QString &itemId,
                                           const QString &classId)
{
    try {
        // Only section "HS" has reader rates here; any other gets a default Currency without a
        // query, as does an unknown exam or a failed read.
        if (revenueId != QLatin1String("HS")) return {};
        platform::Recordset rs = common::Open(sql::HSExam(itemId));
        if (rs.Eof()) return {};
        QString column = QStringLiteral("ProfFeeA");
        // The size is tested first because an empty class has no character 0. Class "C" reads
        // ProfFeeC, while "A", "G", "" and "BC" all read ProfFeeA.
        if (classId.size() == 1 && classId[0] >= QLatin1Char('B') && classId[0] <= QLatin1Char('E'))
            column = QStringLiteral("ProfFee") + classId;
        return common::ValueToCurrency(rs.Value(column));
    } catch (const std::exception &) {
        return {};
    }
}

void clsFunction::SaveRequestItems(const QString &strRequestnum, const QString &strHospnum,
                                   const QString &strIdNum, const QString &strTransDate,
                                   const QString &strItemID, double dblQuantity, double dblAmount,
                                   const QString &strRefnum, const QString &strNurseRequest,
                                   const QString &strDoctorsID, const QString &strRoomId,
                                   const QString &strLocationID, const QString &strRevenueID)
{
    try {
        // The values go by position, not by name, and their order differs from this method's
        // parameters: the section comes second here but last there. A new value must take its
        // place in the statement's order.
        common::Run(sql::SaveHeartRequestItems(
            {strRequestnum, strRevenueID, strTransDate, strHospnum, strIdNum, strLocationID, strItemID,
             platform::SqlNumber(dblQuantity), platform::SqlNumber(dblAmount), strRoomId, strRefnum,
             strNurseRequest, strDoctorsID}));
    } catch (const platform::DbError &e) {
        platform::MsgBox(QStringLiteral("ERROR : ") + platform::DbErrorText(e), platform::vbInformation,
                         QStringLiteral("Message"));
    }
}

bool clsFunction::GetPatient(const QString &strPatientType, QString &strSearchString)
{
    // Each pass searches once. When nothing is found, the picker's choice becomes the next search
    // text, so the loop ends with a found patient or an empty choice. The text is the caller's own
    // variable and keeps the last choice afterwards.
    for (;;) {
        platform::Recordset rs =
            common::Open(sql::SearchPreviousPatient(Prog.CurrentRevenueID, strPatientType, strSearchString));
        if (!rs.Eof()) {
            // The fields change only when a row is found; after a false return they still describe
            // the earlier patient.
            HospNum = rs.Text(QStringLiteral("HospNum"));
            AccountNum = rs.Text(QStringLiteral("AccountNum"));
            IdNum = rs.Text(QStringLiteral("IdNum"));
            RoomID = rs.Text(QStringLiteral("RoomID"));
            FullName = rs.Text(QStringLiteral("FullName"));
            LastName = rs.Text(QStringLiteral("LastName"));
            FirstName = rs.Text(QStringLiteral("FirstName"));
            MiddleName = rs.Text(QStringLiteral("MiddleName"));
            RequestDoctor = rs.Text(QStringLiteral("RequestDoctor"));
            Age = rs.Text(QStringLiteral("Age"));
            return true;
        }
        const QString chosen = pickerSlot() ? pickerSlot()(strPatientType, 1, strSearchString) : QString();
        if (chosen.isEmpty()) return false;
        strSearchString = chosen;
    }
}

void clsFunction::Update_LogFile(const QString &strEmployeeCode, const QString &strRemarks)
{
    try {
        platform::Recordset rs = common::Open(sql::OpenLoginRemarks(strEmployeeCode));
        // Without an open log-in row there is nothing to extend.
        if (rs.Eof()) return;
        // The remark is joined without a separator, "A" and "B" giving "AB", so the caller must
        // bring its own.
        const QString text = rs.Text(QStringLiteral("Remarks")) + strRemarks;
        common::Run(sql::UpdateLogRemarks(strEmployeeCode, text));
    } catch (const std::exception &) {
        // Audit writing never interrupts the user.
    }
}

void clsFunction::NewLog_Update_LogFile(const QString &a1, const QString &a2, const QString &a3,
                                        const QString &a4, const QString &a5, const QString &a6,
                                        const QString &)
{
    try {
        common::Run(sql::InsertLogRemarks({a1, a2, a3, a4, a5, a6}));
    } catch (const std::exception &) {
        // Audit writing never interrupts the user.
    }
}

QString clsFunction::isRequestOngoing(const QString &requestNum, const QString &hospNum,
                                      const QString &revenueId, const QString &userId)
{
    // Finding the table can reload the user's sections as a side effect when the request is not of
    // the current section.
    const QString table = requestTableAfterSections(revenueId);
    if (table.isEmpty()) return QStringLiteral("N");
    platform::Recordset rs = common::Open(sql::RequestHeldBy(table, hospNum, requestNum, userId));
    return rs.Eof() ? QStringLiteral("N") : rs.Text(QStringLiteral("isResultOngoing"));
}

void clsFunction::UpdateRequestAsOngoingResult(const QString &requestNum, const QString &hospNum,
                                               const QString &revenueId, QString &tag)
{
    // The caller's tag is changed too. With "E1" logged in, tag "E1" is written as the hold, while
    // "E2" becomes "" and frees only a mark of E1. With nobody logged in the tag ends up empty,
    // and the release returns without writing.
    if (tag != Prog.CurrentEmployeeCode) tag.clear();
    if (tag.isEmpty()) {
        ReleaseRequestHeldBy(requestNum, hospNum, revenueId, Prog.CurrentEmployeeCode);
        return;
    }
    writeHold(requestNum, hospNum, revenueId, tag, QString());
}

void clsFunction::ReleaseRequestHeldBy(const QString &requestNum, const QString &hospNum,
                                       const QString &revenueId, const QString &holder)
{
    // Closing a result window must not free a request that another user took
    // over meanwhile and is still resulting. Nobody's mark is no mark.
    if (holder.isEmpty()) return;
    // An empty mark frees the request; the holder is passed as the condition on the mark being
    // replaced.
    writeHold(requestNum, hospNum, revenueId, QString(), holder);
}

void clsFunction::writeHold(const QString &requestNum, const QString &hospNum, const QString &revenueId,
                            const QString &mark, const QString &onlyFrom)
{
    const QString table = requestTableAfterSections(revenueId);
    // An unknown section ends quietly with nothing written, and the caller gets no sign of it.
    if (table.isEmpty()) return;
    common::Run(sql::HoldRequest(table, mark, hospNum, requestNum, onlyFrom));
}

bool clsFunction::TakeRequestHold(const QString &requestNum, const QString &hospNum, const QString &revenueId,
                                  const QString &agreedHolder)
{
    const QString table = requestTable(revenueId);
    // An empty mark means a free request, so without an employee code the hold would be reported
    // as taken while nobody is marked.
    if (table.isEmpty() || Prog.CurrentEmployeeCode.isEmpty()) return false;
    // The check of the old mark and the write are one statement, so no other user can slip in
    // between. A count of zero means the hold was not obtained.
    return common::Run(sql::TakeHold(table, Prog.CurrentEmployeeCode, hospNum, requestNum, agreedHolder)) > 0;
}

QString clsFunction::RequestHolder(const QString &requestNum, const QString &hospNum,
                                   const QString &revenueId)
{
    const QString table = requestTable(revenueId);
    if (table.isEmpty()) return {};
    platform::Recordset rs = common::Open(sql::RequestHolder(table, hospNum, requestNum));
    // Trimming makes a mark of blanks read as a free request.
    return rs.Eof() ? QString() : rs.Text(QStringLiteral("isResultOngoing")).trimmed();
}

namespace common {

clsFunction &FunctionLib()
{
    static clsFunction instance;
    return instance;
}

void LogRemark(const QString &text)
{
    FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode, text);
}

} // namespace common

/*
 * Turns a typed number into the fields of one request, or of several joined. The public look-ups
 * only fill a Member with a procedure, modes, titles and two switches, and run does the work: an
 * exact query, the modal pick list when that returns no rows, then a second query for the picked
 * code. CancelMode and RevenueID must be set before the call, since they decide the procedure, the
 * list title and the section searched.
 */
#include "lookups/clsrequestsearch.h"

#include "lookups/frmsearchrequest.h"
#include "lookups/lookup_pattern.h"
#include "lookups/statements.h"

#include "common/session.h"

#include <QDateTime>

namespace lookups {

namespace {
const QString &SearchRequest = sql::SearchRequest;
const QString &SearchCancel = sql::SearchRequestCancel;
const QString &SearchFileNum = sql::SearchRequestFileNum;
} // namespace

bool clsRequestSearch::run(const Member &m, const QString &criteria)
{
    platform::Recordset rs = common::Open(sql::RequestSearch(m.exactProc, m.exactMode, RevenueID, criteria));
    if (rs.RecordCount() == 0) {
        rs.Close();
        frmSearchRequest &list = frmSearchRequest::Default();
        list.CancelMode = CancelMode;
        list.FormTitle = CancelMode ? m.titleCancel : m.titleOrdinary;
        list.Criteria = criteria;
        // @A and @B hold the places of the mode and the criteria, so this is a template and not a
        // statement ready to run.
        list.Query = sql::RequestSearch(m.listProc, QStringLiteral("@A"), RevenueID, QStringLiteral("@B"));
        // Every member names its own procedure for the department buttons,
        // so a list never searches with what an earlier look-up left.
        list.SP = m.listProc + QLatin1Char(' ');
        list.Show(platform::vbModal);
        if (!list.Valid) return false;
        // The department chosen in the list, when one was; else the class's.
        const QString section =
            m.rereadPickedSection && !list.strRevenueID.isEmpty() ? list.strRevenueID : RevenueID;
        rs = common::Open(sql::RequestSearch(m.exactProc, m.rereadMode, section, list.ResultCode));
        // A picked request that is not found again is no request: nothing of
        // it can be read, and the look-up says so.
        if (rs.Eof()) {
            rs.Close();
            return false;
        }
    }
    // Cleared only once a row is certain, so a failed look-up keeps the earlier record. The empty
    // requestNum_ also marks the first row for the loop below; without the clear, a second look-up
    // would append to the old record or stop before reading the new one.
    requestNum_.clear();
    examId_.clear();
    exam_.clear();
    for (; !rs.Eof(); rs.MoveNext()) {
        if (requestNum_.isEmpty()) {
            requestNum_ = rs.Text("RequestNum");
            refNum_ = rs.Text("RefNum");
            hospNum_ = rs.Text("HospNum");
            idNum_ = rs.Text("IdNum");
            examId_ = rs.Text("ExamID");
            exam_ = rs.Text("Exam");
            sectionId_ = rs.Text("SectionID");
            doctorId_ = rs.Text("DoctorID");
            status_ = rs.Text("Status");
            // A Null date leaves both texts empty. AP puts hh on the 12-hour clock, so 14:05 reads
            // "02:05 PM".
            const QDateTime t = rs.IsNull("TransDate") ? QDateTime() : rs.Value("TransDate").toDateTime();
            transDate_ = t.isValid() ? t.toString(QStringLiteral("MM/dd/yyyy")) : QString();
            transTime_ = t.isValid() ? t.toString(QStringLiteral("hh:mm AP")) : QString();
        } else if (m.collect) {
            // Rows 15 and 16 with exams CT1 and CT2 give "15|16" and "CT1 | CT2"; the fields not
            // joined here stay those of the first row.
            requestNum_ += QLatin1Char('|') + rs.Text("RequestNum");
            examId_ += QStringLiteral(" | ") + rs.Text("ExamID");
            exam_ += QStringLiteral(" / ") + rs.Text("Exam");
        } else {
            break;
        }
    }
    rs.Close();
    return true;
}

bool clsRequestSearch::Validate(const QString &Criteria)
{
    const QString proc = CancelMode ? SearchCancel : SearchRequest;
    return run({proc, QStringLiteral("0"), QStringLiteral("Request for Result Entry"),
                QStringLiteral("Request Cancellation"), proc, QStringLiteral("0"), true, false},
               Criteria);
}

bool clsRequestSearch::ValidateORNum(const QString &Criteria)
{
    const QString proc = CancelMode ? SearchCancel : SearchRequest;
    return run({proc, QStringLiteral("0"), QStringLiteral("Requests for Result Entry"),
                QStringLiteral("Requests for Cancellation"), proc, QStringLiteral("0"), false, true},
               Criteria);
}

bool clsRequestSearch::ValidateFileNumOR(const QString &Criteria)
{
    const QString proc = CancelMode ? SearchCancel : SearchFileNum;
    return run({proc, QStringLiteral("3"), QStringLiteral("Requests for Result Entry"),
                QStringLiteral("Requests for Cancellation"), proc, QStringLiteral("3"), false, true},
               Criteria);
}

bool clsRequestSearch::ValidateFileNum(const QString &Criteria)
{
    const QString proc = CancelMode ? SearchCancel : SearchFileNum;
    // The typed number is searched in mode 1 but a pick is re-read in mode 0, whereas
    // ValidateFileNumOR uses mode 3 for both.
    return run({proc, QStringLiteral("1"), QStringLiteral("Requests for Result Entry"),
                QStringLiteral("Requests for Cancellation"), proc, QStringLiteral("0"), false, true},
               Criteria);
}

} // namespace lookups

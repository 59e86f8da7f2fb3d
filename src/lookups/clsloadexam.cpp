/*
 * Reads one exam's record from the server into public properties and answers whether an exam is
 * charged at a fixed rate. LoadExam looks in the section that common::Prog holds as current, so
 * that must be set first. GetExamFixRate loads through the shared instance and so replaces the
 * record its other users see, while ISExamFixRate runs a query of its own and changes no property.
 * Both count an exam as fixed-rate unless its flag is exactly "N".
 */
#include "lookups/clsloadexam.h"

#include "common/section_catalog.h"
#include "common/session.h"
#include "common/state.h"
#include "common/statements.h"
#include "lookups/lookup_pattern.h"
#include "lookups/statements.h"

#include <QCoreApplication>

namespace {

// A Null rate counts as 0, but text that is not a number, such as "12x", raises a type mismatch
// instead of passing as a free exam.
double rate(const platform::Recordset &rs, const QString &column)
{
    const QVariant v = rs.Value(column);
    if (platform::valueIsNull(v)) return 0;
    bool ok = false;
    const double d = platform::valueText(v).toDouble(&ok);
    if (!ok) throw platform::DbError(13, QStringLiteral("Type mismatch: %1").arg(column));
    return d;
}

} // namespace

void clsLoadExam::LoadExam(const QString &code)
{
    platform::Recordset rs = common::Open(lookups::sql::LoadExamEntry(common::Prog.CurrentRevenueID, code));
    if (!rs.IsOpen() || rs.Eof()) {
        Found = false;
        return;
    }
    Found = true;
    ExamID = rs.Text(QStringLiteral("ExamID"));
    Exam = rs.Text(QStringLiteral("Exam"));
    SectionID = rs.Text(QStringLiteral("SectionID"));
    Section = rs.Text(QStringLiteral("Section"));
    // The pointers stand in letter order, because the index also builds the column name: i = 2
    // gives 'A' + 2 = 'C', so RateC is read into the third entry.
    double *rates[] = {&RateA, &RateB, &RateC, &RateD, &RateE, &RateF, &RateG, &RateH};
    for (int i = 0; i < 8; ++i)
        *rates[i] = rate(rs, QStringLiteral("Rate") + QChar('A' + i));
    Status = rs.Text(QStringLiteral("Status"));
    // Only a Null becomes "A"; an empty text is kept as empty.
    Classification = rs.IsNull(QStringLiteral("Classification")) ? QStringLiteral("A")
                                                                 : rs.Text(QStringLiteral("Classification"));
    // The comparison is exact, so Null, "", "Y" and "n" all give true and just "N" gives false.
    FixRate =
        rs.IsNull(QStringLiteral("FixRate")) || rs.Text(QStringLiteral("FixRate")) != QLatin1String("N");
    ReportGroupName = rs.Text(QStringLiteral("ReportGroupName"));
    ReportGroup = rs.Text(QStringLiteral("ReportGroup"));
    rs.Close();
}

// Sets ResultCode alone; the other properties stay those of the last LoadExam.
void clsLoadExam::LoadExam_OtherDEtails(const QString &code, const QString &revenue)
{
    platform::Recordset rs = common::Open(lookups::sql::ExamOtherDetails(code, revenue));
    // An exam the section does not have routes to the department's own
    // result window, never by the form type of the exam read before.
    ResultCode = (rs.IsOpen() && !rs.Eof()) ? rs.Text(QStringLiteral("FORMTYPE")) : QString();
    rs.Close();
}

bool clsLoadExam::ISExamFixRate(const QString &revenue, const QString &item)
{
    // Waiting window events are handled here and again after the query, so other handlers of the
    // program may run before this method returns.
    QCoreApplication::processEvents();
    // A section whose exams have a master of their own reads the exam there;
    // every other section reads its price list.
    const common::ExamMaster &master = common::ExamMasterOfSection(revenue);
    const QString sql =
        master.SectionColumn.isEmpty()
            ? common::statements::ExamMasterRow(master, QStringLiteral("isnull(Fixrate,'') [FixRate]"), item,
                                                revenue)
            : QStringLiteral(
                  "select isnull(Fixrate,'') [FixRate] from radiology..tbBillExamListing where ItemID = ") +
                  platform::SqlLiteral(item) + QStringLiteral(" and RevenueID = ") +
                  platform::SqlLiteral(common::Prog.CurrentRevenueID);
    platform::Recordset rs = common::Open(sql);
    // A missing row counts as fixed, and so does a Null flag, which isnull has turned into an
    // empty text.
    const bool fixed =
        !(rs.IsOpen() && !rs.Eof() && rs.Text(QStringLiteral("FixRate")) == QLatin1String("N"));
    rs.Close();
    QCoreApplication::processEvents();
    return fixed;
}

namespace lookups {
// A local static is built at the first call, so it does not depend on the order in which the
// program's other globals start.
clsLoadExam &SharedLoadExam()
{
    static clsLoadExam instance;
    return instance;
}
} // namespace lookups

namespace ModFunc {
bool GetExamFixRate(const QString &itemId, const QString &)
{
    clsLoadExam &exam = lookups::SharedLoadExam();
    exam.LoadExam(itemId);
    return !exam.Found || exam.FixRate;
}
} // namespace ModFunc

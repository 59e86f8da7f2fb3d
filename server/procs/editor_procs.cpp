// The result editor's procedures: the coded templates offered for a request.

#include "server/procs/all.h"
#include "server/procs/proc_support.h"

namespace server {

using namespace procs;

namespace {

// The section's templates for a request: the description holding the search
// text, for the request's exam or none, for its reader or every reader, for
// the patient's sex or both. The description comes first and the code second
// (the result window relies on these two), then what the list may show.
void viewInterpretationByRadio(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("RADIOLOGY..spRadio_ViewInterpretationByRadio"), {5});
    const QString section = argText(args, 0).trimmed();
    const QString search = argText(args, 1).trimmed();
    const QString exam = argText(args, 2).trimmed();
    const QString reader = argText(args, 3).trimmed();
    const QString sex = argText(args, 4).trimmed();
    QString sql = QStringLiteral("SELECT Description, Code, ExamCode, RadCode, Gender, Normal "
                                 "FROM RADIOLOGY..tbRadInterpretations WHERE RevenueID = %1 "
                                 "AND ISNULL(Code, '') <> '' AND Description LIKE %2")
                      .arg(lit(section), lit(QStringLiteral("%") + search + QStringLiteral("%")));
    if (!exam.isEmpty()) sql += QStringLiteral(" AND ISNULL(ExamCode, '') IN (%1, '')").arg(lit(exam));
    sql += QStringLiteral(" AND ISNULL(RadCode, '') IN (%1, '')").arg(lit(reader));
    if (!sex.isEmpty()) sql += QStringLiteral(" AND ISNULL(Gender, 'N') IN ('N', %1)").arg(lit(sex));
    returnQuery(ctx, sql + QStringLiteral(" ORDER BY Description, Code"));
}

} // namespace

void registerEditorProcedures(ProcedureRegistry &registry)
{
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_ViewInterpretationByRadio"),
                          viewInterpretationByRadio);
}

} // namespace server

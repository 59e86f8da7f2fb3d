// The coded interpretation templates kept by the template editor: the
// section's list, the code check, and inserting, updating and deleting one
// template of RADIOLOGY..tbRadInterpretations (keyed by section and code).

#include "server/procs/all.h"
#include "server/procs/proc_support.h"

namespace server {

using namespace procs;

namespace {

// The section's templates whose code starts with the search text or whose
// description holds it; for a radiologist his own and those of nobody. The
// code comes first: the editor loads the template of the list's first
// column. The list is code, description and exam: the radiologist, sex and
// classification are on the template itself and on the printed list, and a
// section's thousands of templates bind to the grid in time only when the
// list stays this narrow.
void viewInterpretation(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("RADIOLOGY..spRadio_ViewInterpretation"), {4});
    const QString section = argText(args, 0).trimmed();
    const QString search = argText(args, 1);
    const QString doctor = argText(args, 3).trimmed();
    QString sql = QStringLiteral("SELECT Code, Description, ISNULL(ExamCode, '') AS ExamCode "
                                 "FROM RADIOLOGY..tbRadInterpretations "
                                 "WHERE RevenueID = %1")
                      .arg(lit(section));
    if (!search.isEmpty())
        sql += QStringLiteral(" AND (Code LIKE %1 OR Description LIKE %2)")
                   .arg(prefixLike(search), lit(QLatin1Char('%') + search + QLatin1Char('%')));
    if (!doctor.isEmpty()) sql += QStringLiteral(" AND ISNULL(RadCode, '') IN (%1, '')").arg(lit(doctor));
    returnQuery(ctx, sql + QStringLiteral(" ORDER BY Code"));
}

// One row when the section holds a template of the code.
void checkExistInterpretation(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("Radiology..spRadio_CheckExistInterpretation"), {2});
    returnQuery(ctx, QStringLiteral("SELECT Code, Description FROM RADIOLOGY..tbRadInterpretations "
                                    "WHERE RevenueID = %1 AND Code = %2")
                         .arg(lit(argText(args, 0).trimmed()), lit(argText(args, 1).trimmed())));
}

// A new template. A code the section already holds is refused: the insert
// would otherwise fail on the key or, worse, be taken for another's template.
void insertInterpret(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("RADIOLOGY..spRadio_InsertInterpret"), {9});
    const QString section = argText(args, 0).trimmed();
    const QString code = argText(args, 1).trimmed();
    if (code.isEmpty()) ctx.raise(QStringLiteral("A template needs a code."));
    const QString taken =
        QStringLiteral("The section %1 already has a template of code %2.").arg(section, code);
    if (hasRow(ctx,
               QStringLiteral("SELECT Code FROM RADIOLOGY..tbRadInterpretations WHERE RevenueID = %1 AND "
                              "Code = %2")
                   .arg(lit(section), lit(code))))
        ctx.raise(taken);
    // Another workstation may store the code between the look and the
    // insert: the insert tests for it again, and the table's key refuses
    // one still being stored; either way the editor hears the same words.
    long added = 0;
    try {
        added = execute(
            ctx,
            QStringLiteral("INSERT INTO RADIOLOGY..tbRadInterpretations (Code, RevenueID, Description, "
                           "SectionID, Interpretation, Normal, ExamCode, RadCode, Gender) SELECT %1, %2, "
                           "%3, %4, %5, %6, %7, %8, %9 WHERE NOT EXISTS (SELECT 1 FROM "
                           "RADIOLOGY..tbRadInterpretations WHERE RevenueID = %2 AND Code = %1)")
                .arg(lit(code), lit(section), lit(argText(args, 2)), lit(argText(args, 3)),
                     lit(argText(args, 4)), lit(argText(args, 5).trimmed()), lit(argText(args, 6).trimmed()),
                     lit(argText(args, 7).trimmed()), lit(argText(args, 8).trimmed())));
    } catch (const platform::DbError &) {
        ctx.raise(taken);
    }
    if (added == 0) ctx.raise(taken);
}

// A template's header and text; its equipment stays. No template of the
// code in the section is an error, so that the editor never reports a save
// that stored nothing.
void updateInterpret(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("RADIOLOGY..spRadio_UpdateInterpret"), {10});
    const QString section = argText(args, 0).trimmed();
    const QString code = argText(args, 1).trimmed();
    const long changed = execute(
        ctx, QStringLiteral("UPDATE RADIOLOGY..tbRadInterpretations SET Description = %3, SectionID = "
                            "%4, Interpretation = %5, Normal = %6, ExamCode = %7, RadCode = %8, "
                            "Gender = %9 WHERE RevenueID = %1 AND Code = %2")
                 .arg(lit(section), lit(code), lit(argText(args, 2)), lit(argText(args, 3)),
                      lit(argText(args, 4)), lit(argText(args, 5).trimmed()), lit(argText(args, 6).trimmed()),
                      lit(argText(args, 8).trimmed()), lit(argText(args, 9).trimmed())));
    if (changed == 0)
        ctx.raise(QStringLiteral("The section %1 has no template of code %2.").arg(section, code));
}

void deleteInterpret(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("RADIOLOGY..spRadio_DeleteInterpret"), {2});
    execute(ctx,
            QStringLiteral("DELETE FROM RADIOLOGY..tbRadInterpretations WHERE RevenueID = %1 AND Code = %2")
                .arg(lit(argText(args, 0).trimmed()), lit(argText(args, 1).trimmed())));
}

} // namespace

void registerTemplateProcedures(ProcedureRegistry &registry)
{
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_ViewInterpretation"), viewInterpretation);
    registry.addProcedure(QStringLiteral("Radiology..spRadio_CheckExistInterpretation"),
                          checkExistInterpretation);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_InsertInterpret"), insertInterpret);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_UpdateInterpret"), updateInterpret);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_DeleteInterpret"), deleteInterpret);
}

} // namespace server

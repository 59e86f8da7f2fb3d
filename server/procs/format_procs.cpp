// The result form formats and what the template build windows keep beside
// the templates: the formats of a section and the format each exam is given,
// the films of a section form, and a template's measurement table.

#include "server/procs/all.h"
#include "server/procs/proc_support.h"

namespace server {

using namespace procs;

namespace {

// The section's formats whose code starts with, or whose description holds,
// the search text. The code comes second and the description third (the
// windows rely on these two), the active flag fifth. Called with a third
// value "0" (the build window) every format of the section is listed, active
// or not; without it (the pick list) only the active ones, which are the
// ones an exam may be given.
void searchFormFormats(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("RADIOLOGY..spRadio_SearchFormFormats"), {2, 3});
    const QString section = argText(args, 0).trimmed();
    const QString search = argText(args, 1).trimmed();
    const bool everyFormat = args.size() > 2 && argText(args, 2).trimmed() == QLatin1String("0");
    QString sql =
        QStringLiteral(
            "SELECT f.DepartmentID, f.FormType AS Code, f.FormDescription AS Description, "
            "(SELECT COUNT(*) FROM RADIOLOGY..tbBillExamListing e WHERE e.RevenueID = f.DepartmentID "
            "AND e.FormType = f.FormType) AS Exams, f.Active, ISNULL(r.SectionName, '') AS Section "
            "FROM RADIOLOGY..tbRadioFormFormats f LEFT JOIN RADIOLOGY..tbRadiologyRevenues r "
            "ON r.RevenueID = f.DepartmentID WHERE f.DepartmentID = %1 "
            "AND (f.FormType LIKE %2 OR f.FormDescription LIKE %3)")
            .arg(lit(section), prefixLike(search), lit(QStringLiteral("%") + search + QStringLiteral("%")));
    if (!everyFormat) sql += QStringLiteral(" AND f.Active = '1'");
    returnQuery(ctx, sql + QStringLiteral(" ORDER BY f.FormType"));
}

// The exam's format, when it has one: its code and description.
void examFormType(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("RADIOLOGY..SpUltra_FormType"), {2});
    const QString exam = argText(args, 0).trimmed();
    const QString section = argText(args, 1).trimmed();
    returnQuery(
        ctx, QStringLiteral("SELECT e.FormType AS FORMTYPE, ISNULL(f.FormDescription, '') AS FormDescription "
                            "FROM RADIOLOGY..tbBillExamListing e LEFT JOIN RADIOLOGY..tbRadioFormFormats f "
                            "ON f.FormType = e.FormType WHERE e.RevenueID = %1 AND e.ItemID = %2 "
                            "AND ISNULL(e.FormType, '') <> ''")
                 .arg(lit(section), lit(exam)));
}

// A new format of the section. A code is one format across every section.
void buildExamFormat(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("RADIOLOGY..spRadio_BuildExamFormat");
    expectArgs(ctx, args, procedure, {4});
    const QString code = argText(args, 0).trimmed();
    const QString description = argText(args, 1).trimmed();
    const QString section = argText(args, 2).trimmed();
    const QString active =
        argText(args, 3).trimmed() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
    if (code.isEmpty()) ctx.raise(QStringLiteral("A format needs a code."));
    // A code typed at two workstations at once: the second looks once the
    // first is stored and hears the same words as one typed later.
    takeKeyTurn(ctx, QStringLiteral("RADIOLOGY..tbRadioFormFormats"), {code});
    if (hasRow(ctx, QStringLiteral("SELECT FormType FROM RADIOLOGY..tbRadioFormFormats WHERE FormType = %1")
                        .arg(lit(code))))
        ctx.raise(QStringLiteral("The format %1 already exists.").arg(code));
    execute(ctx,
            QStringLiteral("INSERT INTO RADIOLOGY..tbRadioFormFormats (FormType, FormDescription, Active, "
                           "DepartmentID) VALUES (%1, %2, %3, %4)")
                .arg(lit(code), lit(description), lit(active), lit(section)));
}

// Gives the section's exam a format (an empty format takes its format
// away): the exam's FormType, by which the worklist opens its results. The
// format must be one of the section's own.
void saveExamFormFormats(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("RADIOLOGY..spRadio_SaveExamFormFormats");
    expectArgs(ctx, args, procedure, {3});
    const QString section = argText(args, 0).trimmed();
    const QString exam = argText(args, 1).trimmed();
    const QString format = argText(args, 2).trimmed();
    if (exam.isEmpty()) ctx.raise(QStringLiteral("No exam was given: choose the exam first."));
    if (!hasRow(ctx,
                QStringLiteral("SELECT ItemID FROM RADIOLOGY..tbBillExamListing WHERE RevenueID = %1 AND "
                               "ItemID = %2")
                    .arg(lit(section), lit(exam))))
        ctx.raise(QStringLiteral("The exam %1 is not an exam of section %2.").arg(exam, section));
    if (!format.isEmpty()) {
        bool found = false;
        const QString owner = scalarText(
            ctx,
            QStringLiteral(
                "SELECT ISNULL(DepartmentID, '') FROM RADIOLOGY..tbRadioFormFormats WHERE FormType = %1")
                .arg(lit(format)),
            &found);
        if (!found) ctx.raise(QStringLiteral("There is no format %1.").arg(format));
        if (owner.compare(section, Qt::CaseInsensitive) != 0)
            ctx.raise(QStringLiteral("The format %1 is not a format of section %2.").arg(format, section));
    }
    execute(ctx,
            QStringLiteral("UPDATE RADIOLOGY..tbBillExamListing SET FormType = %1 WHERE RevenueID = %2 AND "
                           "ItemID = %3")
                .arg(format.isEmpty() ? QStringLiteral("NULL") : lit(format), lit(section), lit(exam)));
}

// The films of the sections of a section form whose code starts with, or
// whose description holds, the search text: code second, description third.
void searchFilms(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("RADIOLOGY..spRadio_SearchFilms"), {2});
    const QString form = argText(args, 0).trimmed();
    const QString search = argText(args, 1).trimmed();
    returnQuery(
        ctx,
        QStringLiteral("SELECT f.revenue AS RevenueID, f.Code, f.Description, f.Active "
                       "FROM RADIOLOGY..tbBuildFilms f JOIN RADIOLOGY..tbRadiologyRevenues r "
                       "ON r.RevenueID = f.revenue WHERE r.Form = %1 AND ISNULL(f.Active, '1') = '1' "
                       "AND (f.Code LIKE %2 OR f.Description LIKE %3) ORDER BY f.revenue, f.Code")
            .arg(lit(form), prefixLike(search), lit(QStringLiteral("%") + search + QStringLiteral("%"))));
}

QString fieldColumns()
{
    QStringList names;
    for (int i = 1; i <= 13; ++i)
        names << QStringLiteral("FieldName%1").arg(i);
    return names.join(QStringLiteral(", "));
}

QString valueColumns()
{
    QStringList names;
    for (int i = 1; i <= 28; ++i)
        names << QStringLiteral("Value%1").arg(i);
    return names.join(QStringLiteral(", "));
}

// A template's measurement table. Mode '1' (code, section) reads it: the
// code and section, FieldName1 to FieldName13, the dates it was made and
// last written, then the 28 values (positions 17 to 44). Mode '0' (code,
// section, 13 headings and labels, 28 values) stores it, replacing the one
// stored before.
void interpretationTable(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("RADIOLOGY..Radio_InterpretationTable");
    expectArgs(ctx, args, procedure, {3, 44});
    const QString mode = argText(args, 0).trimmed();
    const QString code = argText(args, 1).trimmed();
    const QString section = argText(args, 2).trimmed();
    const QString key = QStringLiteral("InterpretCode = %1 AND RevenueID = %2").arg(lit(code), lit(section));
    if (mode == QLatin1String("1")) {
        returnQuery(ctx, QStringLiteral("SELECT InterpretCode, RevenueID, %1, DateCreated, DateUpdated, %2 "
                                        "FROM RADIOLOGY..tbRadInterpretationTable WHERE %3")
                             .arg(fieldColumns(), valueColumns(), key));
        return;
    }
    if (mode != QLatin1String("0")) ctx.raise(QStringLiteral("%1: unknown mode '%2'.").arg(procedure, mode));
    if (args.size() != 44)
        ctx.raise(QStringLiteral("%1: a table is stored with its 41 boxes.").arg(procedure));
    if (code.isEmpty()) ctx.raise(QStringLiteral("%1: the template code is missing.").arg(procedure));
    QStringList values;
    for (int i = 3; i < 44; ++i)
        values << lit(argText(args, i));
    takeKeyTurn(ctx, QStringLiteral("RADIOLOGY..tbRadInterpretationTable"), {code, section});
    if (hasRow(ctx, QStringLiteral("SELECT InterpretCode FROM RADIOLOGY..tbRadInterpretationTable WHERE %1")
                        .arg(key))) {
        QStringList sets;
        for (int i = 0; i < 13; ++i)
            sets << QStringLiteral("FieldName%1 = %2").arg(i + 1).arg(values.at(i));
        for (int i = 0; i < 28; ++i)
            sets << QStringLiteral("Value%1 = %2").arg(i + 1).arg(values.at(13 + i));
        execute(ctx,
                QStringLiteral("UPDATE RADIOLOGY..tbRadInterpretationTable SET %1, DateUpdated = GETDATE() "
                               "WHERE %2")
                    .arg(sets.join(QStringLiteral(", ")), key));
        return;
    }
    execute(ctx,
            QStringLiteral("INSERT INTO RADIOLOGY..tbRadInterpretationTable (InterpretCode, RevenueID, %1, "
                           "DateCreated, DateUpdated, %2) VALUES (%3, %4, %5, GETDATE(), GETDATE(), %6)")
                .arg(fieldColumns(), valueColumns(), lit(code), lit(section),
                     values.mid(0, 13).join(QStringLiteral(", ")),
                     values.mid(13).join(QStringLiteral(", "))));
}

} // namespace

void registerFormatProcedures(ProcedureRegistry &registry)
{
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_SearchFormFormats"), searchFormFormats);
    registry.addProcedure(QStringLiteral("RADIOLOGY..SpUltra_FormType"), examFormType);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_BuildExamFormat"), buildExamFormat);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_SaveExamFormFormats"), saveExamFormFormats);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_SearchFilms"), searchFilms);
    registry.addProcedure(QStringLiteral("RADIOLOGY..Radio_InterpretationTable"), interpretationTable);
}

} // namespace server

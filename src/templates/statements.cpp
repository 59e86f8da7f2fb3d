/*
 * Builds the SQL text for templates, form formats, reference values and measurement tables; it
 * runs nothing itself, and callers pass the result to the database layer. Values become literals
 * through SqlLiteral, either one by one or through joined(), which also keeps procedure arguments
 * in order. Most procedure calls pass arguments by position, so the order of the values is part of
 * each statement's meaning. Where a function trims a value and its neighbour does not, the two can
 * differ for a code with stray blanks.
 */
#include "templates/statements.h"

#include "platform/database/database.h"

namespace templates {

using platform::SqlLiteral;

QString TemplateText(const QString &rtf)
{
    // Works on a copy because replace changes the string in place. readableText turns the
    // backticks back when the text is shown.
    QString stored = rtf;
    return stored.replace(QLatin1Char('\''), QLatin1Char('`'));
}

namespace sql {

namespace {
QString joined(const QStringList &values, const QString &separator = QStringLiteral(","))
{
    // Each value becomes a literal of its own before joining, so a comma inside a value does not
    // split it into two arguments.
    QStringList quoted;
    for (const QString &value : values)
        quoted << SqlLiteral(value);
    return quoted.join(separator);
}
} // namespace

QString InsertInterpret(const TemplateFields &t)
{
    // All nine values go into a single arg call, which fills the markers in one pass. With chained
    // calls, a "%2" typed in the description would be taken for a marker. An exam code "CT01" is
    // sent as "CT01" plus one blank.
    return QStringLiteral("RADIOLOGY..spRadio_InsertInterpret %1,%2,%3,%4,%5, %6,%7,%8,%9")
        .arg(SqlLiteral(t.revenueId), SqlLiteral(t.code), SqlLiteral(t.description), SqlLiteral(t.sectionId),
             SqlLiteral(TemplateText(t.rtf)), SqlLiteral(t.normal), SqlLiteral(t.examCode + QLatin1Char(' ')),
             SqlLiteral(t.radCode), SqlLiteral(t.gender));
}

QString UpdateInterpret(const TemplateFields &t)
{
    const QString exam = SqlLiteral(t.examCode.trimmed());
    // Marker %7 stands twice, so nine values fill ten arguments and the exam code lands in two of
    // them.
    return QStringLiteral("RADIOLOGY..spRadio_UpdateInterpret %1,%2,%3,%4,%5, %6,%7,%7,%8,%9")
        .arg(SqlLiteral(t.revenueId), SqlLiteral(t.code), SqlLiteral(t.description), SqlLiteral(t.sectionId),
             SqlLiteral(TemplateText(t.rtf)), SqlLiteral(t.normal), exam, SqlLiteral(t.radCode),
             SqlLiteral(t.gender));
}

QString DeleteInterpret(const QString &revenueId, const QString &code)
{
    // Both values are trimmed here, while CheckExistInterpretation sends them exactly as given.
    return QStringLiteral("RADIOLOGY..spRadio_DeleteInterpret %1,%2")
        .arg(SqlLiteral(revenueId.trimmed()), SqlLiteral(code.trimmed()));
}

QString CheckExistInterpretation(const QString &revenueId, const QString &code)
{
    return QStringLiteral("Radiology..spRadio_CheckExistInterpretation %1, %2")
        .arg(SqlLiteral(revenueId), SqlLiteral(code));
}

QString ViewInterpretation(const QString &revenueId, const QString &search, const QString &doctorId)
{
    // The third argument is fixed in the text; only section, search and doctor can vary.
    return QStringLiteral("RADIOLOGY..spRadio_ViewInterpretation %1,%2,'',%3")
        .arg(SqlLiteral(revenueId), SqlLiteral(search), SqlLiteral(doctorId));
}

QString TemplateExamAndDoctor(const QString &code, const QString &revenueId)
{
    // The outer join keeps a template whose exam is not listed, with an empty ExamName. A missing
    // gender reads "N" and a missing radiologist code an empty text, so callers need not handle
    // nulls in those columns.
    return QStringLiteral(
               "Select top 1 isnull(E.Description,'') as ExamName, IsNull(Gender,'N') as Gender,  "
               "IsNull(RadCode,'') as RadCode, Radiology.dbo.fn_GetDoctorsName(RadCode) as RadName  from "
               "Radiology..tbRadInterpretations I  Left Outer Join radiology..tbBillExamListing E on "
               "I.ExamCode = E.ItemID and I.RevenueID = E.RevenueID   where I.code = %1 and I.RevenueID = %2")
        .arg(SqlLiteral(code.trimmed()), SqlLiteral(revenueId));
}

QString TemplateRow(const QString &code, const QString &revenueId)
{
    return QStringLiteral("SELECT * FROM radiology..tbRadInterpretations WHERE CODE = %1 and RevenueID = %2")
        .arg(SqlLiteral(code), SqlLiteral(revenueId));
}

QString SearchFormFormats(const QString &section, const QString &search)
{
    return QStringLiteral("RADIOLOGY..spRadio_SearchFormFormats ") + joined({section, search});
}

QString SearchFilms(const QString &sectionForm, const QString &search)
{
    return QStringLiteral("RADIOLOGY..spRadio_SearchFilms ") + joined({sectionForm, search});
}

QString FormFormatList(const QString &section, const QString &code)
{
    // The same procedure as in SearchFormFormats; the third argument, "0", is what sets this call
    // apart.
    return QStringLiteral("RADIOLOGY..spRadio_SearchFormFormats ") +
           joined({section, code, QStringLiteral("0")});
}

QString ExamFormType(const QString &exam, const QString &section, bool fromEnter)
{
    // Marker %2 is no value but the optional blank after the comma, so it goes in without quoting.
    // The server reads both spellings alike.
    return QStringLiteral("RADIOLOGY..SpUltra_FormType %1,%2%3 ")
        .arg(SqlLiteral(exam), fromEnter ? QStringLiteral(" ") : QString(), SqlLiteral(section));
}

QString SaveExamFormFormats(const QString &section, const QString &exam, const QString &format)
{
    // Section before exam, the reverse of ExamFormType; all three are plain strings, so the
    // compiler will not notice a swap.
    return QStringLiteral("RADIOLOGY..spRadio_SaveExamFormFormats ") + joined({section, exam, format});
}

QString FormatExists(const QString &code)
{
    return QStringLiteral("SELECT * from RADIOLOGY..tbRadioFormFormats WHERE FormType = %1")
        .arg(SqlLiteral(code));
}

QString BuildExamFormat(const QString &code, const QString &description, const QString &section,
                        const QString &active)
{
    return QStringLiteral("RADIOLOGY..spRadio_BuildExamFormat ") +
           joined({code, description, section, active});
}

QString UpdateFormFormat(const QString &code, const QString &description, const QString &active)
{
    // The markers follow the statement, not the parameter list: the code comes first in the call
    // but fills %3. Only the code selects the row, so the change holds whatever the section.
    return QStringLiteral("Update Radiology..tbRadioFormFormats Set FormDescription = %1, Active = %2 Where "
                          "FormType = %3")
        .arg(SqlLiteral(description), SqlLiteral(active), SqlLiteral(code));
}

QString NucReferences(const QString &exam)
{
    return QStringLiteral("SELECT NormalValue,Guide,Gender FROM Radiology..tbNucBuild where itemid = %1")
        .arg(SqlLiteral(exam));
}

QString HoldHighestNucReference()
{
    // Setting the code to itself changes no data but locks the row until the transaction ends. It
    // therefore has to run in the same transaction as AddNucReference, and before it.
    return QStringLiteral("UPDATE Radiology..tbNucBuild SET NucCode = NucCode WHERE NucCode = (SELECT "
                          "MAX(NucCode) FROM Radiology..tbNucBuild)");
}

QString AddNucReference(const QString &exam, const QString &minValue, const QString &maxValue,
                        const QString &normalValue, const QString &units, const QString &gender,
                        const QString &guide)
{
    const QString columns = QStringLiteral(
        "Insert Radiology..tbNucBuild(NucCode,ItemID,MinValue,MaxValue,NormalValue,Units,Gender,Guide)");
    // The order here must match the column list after NucCode. Both branches below reuse the two
    // strings, so they cannot drift apart.
    const QString values = joined({exam, minValue, maxValue, normalValue, units, gender, guide});
    // EXISTS only asks whether the table has a row; the value selected inside it is not used. The
    // number comes from the later select, sorted downwards: with codes 0, 1 and 2 the new row gets
    // 3, and in an empty table the Else branch gives 0.
    return QStringLiteral("IF EXISTS (select top 1 isnull(NucCode,0) + 1 from Radiology..tbNucBuild order by "
                          "NucCode asc) Begin ") +
           columns +
           QStringLiteral(" Values((select top 1 isnull(NucCode,0) + 1 from Radiology..tbNucBuild order by "
                          "NucCode desc),") +
           values + QStringLiteral(") End Else Begin ") + columns + QStringLiteral(" Values(0,") + values +
           QStringLiteral(") End");
}

QString QuantitativeMeasurements()
{
    // Two sets of caption, value and normal value side by side. The column names repeat, so the
    // second set has to be told from the first by position.
    return QStringLiteral(
        "select ResultCaption as [ ],[Val] as Value,Normal as [Normal Values],RESULtCAPTION2 as "
        "[ ],Values2 as Value,Normal2 as [Normal Values] from "
        "radiology..tbResultQuantitativeMeasurements");
}

QString ResultFormats()
{
    return QStringLiteral("select * from Radiology..tbRadioResultFormat order by [Format]");
}

QString InterpretationList(bool viewAll, const QString &section, const QString &search, const QString &exam,
                           const QString &radiologist, const QString &gender)
{
    // The procedure name is filled in without quotes, which is possible because it is one of two
    // constants. The five filters are sent in either case, in this order.
    return QStringLiteral("RADIOLOGY..%1 %2, %3, %4,%5,%6")
        .arg(viewAll ? QStringLiteral("spRadio_ViewInterpretationByRadio")
                     : QStringLiteral("spRadio_ViewInterpretationByRAdio"),
             SqlLiteral(section), SqlLiteral(search), SqlLiteral(exam), SqlLiteral(radiologist),
             SqlLiteral(gender));
}

QString InterpretationPreview(const QString &code, const QString &section)
{
    // The templates are kept in one table for every section.
    return QStringLiteral("select interpretation from radiology..tbRadInterpretations where code = %1 and "
                          "RevenueID = %2")
        .arg(SqlLiteral(code), SqlLiteral(section));
}

QString InterpretationByCode(const QString &code, const QString &section)
{
    // Code and section together pick the template; the code alone could match one of another
    // section.
    return QStringLiteral(
               "select interpretation, code from radiology..tbRadInterpretations where code = %1 and "
               "RevenueID = %2")
        .arg(SqlLiteral(code), SqlLiteral(section));
}

QString SaveExamLink(const QString &exam, const QString &examName, const QString &code,
                     const QString &section)
{
    // Saving a link twice adds no second row, and a link already there keeps its old description.
    // The name is passed last as %4 although it is the second value inserted.
    return QStringLiteral(
               "If not exists(Select ItemID From Radiology..tbBuildInterpretExamCode Where ItemID = %1 "
               "and InterpretCode = %2 and RevenueID = %3)  Begin  Insert Into "
               "Radiology..tbBuildInterpretExamCode(ItemID, Description,InterpretCode,RevenueID)  "
               "Values(%1,%4,%2,%3) End")
        .arg(SqlLiteral(exam), SqlLiteral(code), SqlLiteral(section), SqlLiteral(examName));
}

QString DeleteExamLink(const QString &exam, const QString &code, const QString &section)
{
    // The same three keys that SaveExamLink tests; when none match, nothing is deleted and no
    // error arises.
    return QStringLiteral(
               "Delete From Radiology..tbBuildInterpretExamCode Where ItemID = %1 and InterpretCode = "
               "%2 and RevenueID = %3")
        .arg(SqlLiteral(exam), SqlLiteral(code), SqlLiteral(section));
}

QString ReadMeasurementTable(const QString &code, const QString &section)
{
    // One procedure serves both directions: '1' reads, and '0' in WriteMeasurementTable writes.
    // MeasurementTable::Toggle depends on the FieldName columns and the positions of the row it
    // returns.
    return QStringLiteral("RADIOLOGY..Radio_InterpretationTable '1',%1,%2")
        .arg(SqlLiteral(code), SqlLiteral(section));
}

QString WriteMeasurementTable(const QString &code, const QString &section, const QStringList &boxes)
{
    // Code, section and 41 boxes make 43 literals after the '0'. An empty box still takes its
    // place in the list, so the boxes after it do not shift.
    return QStringLiteral("Radiology..Radio_InterpretationTable '0',") +
           joined(QStringList{code, section} + boxes);
}

} // namespace sql
} // namespace templates

#include "templates/statements.h"

#include "platform/database/database.h"

namespace templates {

using platform::SqlLiteral;

QString TemplateText(const QString &rtf)
{
    QString stored = rtf;
    return stored.replace(QLatin1Char('\''), QLatin1Char('`'));
}

namespace sql {

QString InsertInterpret(const TemplateFields &t)
{
    return QStringLiteral("RADIOLOGY..spRadio_InsertInterpret %1,%2,%3,%4,%5, %6,%7,%8,%9")
        .arg(SqlLiteral(t.revenueId), SqlLiteral(t.code), SqlLiteral(t.description), SqlLiteral(t.sectionId),
             SqlLiteral(TemplateText(t.rtf)), SqlLiteral(t.normal), SqlLiteral(t.examCode + QLatin1Char(' ')),
             SqlLiteral(t.radCode), SqlLiteral(t.gender));
}

QString UpdateInterpret(const TemplateFields &t)
{
    const QString exam = SqlLiteral(t.examCode.trimmed());
    return QStringLiteral("RADIOLOGY..spRadio_UpdateInterpret %1,%2,%3,%4,%5, %6,%7,%7,%8,%9")
        .arg(SqlLiteral(t.revenueId), SqlLiteral(t.code), SqlLiteral(t.description), SqlLiteral(t.sectionId),
             SqlLiteral(TemplateText(t.rtf)), SqlLiteral(t.normal), exam, SqlLiteral(t.radCode),
             SqlLiteral(t.gender));
}

QString DeleteInterpret(const QString &revenueId, const QString &code)
{
    return QStringLiteral("RADIOLOGY..spRadio_DeleteInterpret %1,%2")
        .arg(SqlLiteral(revenueId.trimmed()), SqlLiteral(code.trimmed()));
}

QString CheckExistInterpretation(const QString &revenueId, const QString &code)
{
    return QStringLiteral("Radiology..spRadio_CheckExistInterpretation %1, %2")
        .arg(SqlLiteral(revenueId), SqlLiteral(code));
}

QString LogUserUpdate(const QString &user, const QString &sectionForm, const QString &activity)
{
    return QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate %1,%2,%3")
        .arg(SqlLiteral(user), SqlLiteral(sectionForm), SqlLiteral(activity));
}

QString ViewInterpretation(const QString &revenueId, const QString &search, const QString &doctorId)
{
    return QStringLiteral("RADIOLOGY..spRadio_ViewInterpretation %1,%2,'',%3")
        .arg(SqlLiteral(revenueId), SqlLiteral(search), SqlLiteral(doctorId));
}

QString TemplateExamAndDoctor(const QString &code, const QString &revenueId)
{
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

} // namespace sql
} // namespace templates

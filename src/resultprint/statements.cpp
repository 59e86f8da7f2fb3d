/*
 * Builds the SQL text for composing, staging, printing and releasing results; nothing is executed
 * here, and callers run the returned strings. Values go through SqlLiteral, but result table names
 * are inserted as they are. ReleaseResult and StoredResultText therefore need a table name from
 * the radiology schema, which ResultTableOfSection's query reads for a section.
 */
#include "resultprint/statements.h"

#include "platform/database/database.h"

namespace resultprint::sql {

using platform::SqlLiteral;
using platform::SqlSurnameFirst;

QString SiteTexts()
{
    return QStringLiteral("select Company, Address1, TelNo, PETCTLocal, NucMedLocal1, NucMedLocal2 from "
                          "PATIENT_DATA..tbHospitalInfo");
}

QString PatientNames(const QString &requestNum, const QString &hospNum)
{
    // The name expression is filled in by arg before the two values are appended, so a percent
    // sign and digit inside a value is not mistaken for a placeholder.
    return QStringLiteral(
               "Select top 1 ISNULL(%1, '') AS [Patient Name],"
               "LASTNAME,FirstName,MIDDLENAME FROM RADIOLOGY..TBRadiologyRequests WHERE Requestnum =")
               .arg(SqlSurnameFirst(QStringLiteral("LASTNAME"), QStringLiteral("FirstName"),
                                    QStringLiteral("MIDDLENAME"))) +
           SqlLiteral(requestNum) + QStringLiteral(" AND HOSPNUM = ") + SqlLiteral(hospNum);
}

// Clears by user and admission, not by request: every staged row this user has for the admission
// goes, and rows of other users stay.
QString DeleteStaged(const QString &userId, const QString &admNum)
{
    return QStringLiteral("DELETE RADIOLOGY..tbRadioResult WHERE UserID =  ") + SqlLiteral(userId) +
           QStringLiteral(" and AdmNum = ") + SqlLiteral(admNum);
}

// The procedure receives its values by position, so the order of the list is the contract and a
// value left out would shift those after it. An empty list yields the bare procedure name.
QString StageResult(const QStringList &values)
{
    // The department's separators: a blank after the comma before values 19
    // to 24 and 26.
    static const QList<int> spaced = {19, 20, 21, 22, 23, 24, 26};
    QString s = QStringLiteral("RADIOLOGY..spRadio_ResultPrint ");
    for (int i = 0; i < values.size(); ++i) {
        // Numbers count from 1: values[18] is number 19 and is preceded by a comma and a blank,
        // values[24] is number 25 and gets the comma alone.
        const int number = i + 1;
        if (i > 0) s += spaced.contains(number) ? QStringLiteral(", ") : QStringLiteral(",");
        s += SqlLiteral(values[i]);
    }
    return s;
}

QString StagedRow(const QString &requestNum, const QString &hospNum, const QString &userId)
{
    // The converted dates have aliases of their own because the star also returns the original
    // columns; read ResDate, ExDate and TransaDate for the text forms. dateToday comes from the
    // server's clock, not the workstation's.
    return QStringLiteral(
               "Select CONVERT(VARCHAR(19),ResultDate) as ResDate,CONVERT(VARCHAR(11),ExamDate) as "
               "ExDate,CONVERT(VARCHAR(19),GETDATE()) as dateToday,CONVERT(VARCHAR(19),TransDate) as "
               "TransaDate,* from Radiology..tbRadioResult WHERE CTNum =") +
           SqlLiteral(requestNum) + QStringLiteral(" AND HOSPNUM = ") + SqlLiteral(hospNum) +
           QStringLiteral(" AND USERID = ") + SqlLiteral(userId);
}

QString PrintTemplate(const QString &requestNum, const QString &hospNum, const QString &userId, bool forPrint)
{
    // The flag travels as the quoted word True or False, not as 1 or 0.
    return QStringLiteral("Radiology..spRadio_PrintResultTemplate ") + SqlLiteral(requestNum) +
           QStringLiteral(",") + SqlLiteral(hospNum) + QStringLiteral(",") + SqlLiteral(userId) +
           QStringLiteral(",") + SqlLiteral(forPrint ? QStringLiteral("True") : QStringLiteral("False"));
}

QString PrintAlignment(const QString &mode, const QString &revenueId, const QString &requestNum)
{
    return QStringLiteral("Radiology..spRadio_PrintResultAlignment ") + SqlLiteral(mode) +
           QStringLiteral(", ") + SqlLiteral(revenueId) + QStringLiteral(",") + SqlLiteral(requestNum);
}

QString UserName(const QString &userId)
{
    return QStringLiteral("PASSWORD..spPass_GetUserName ") + SqlLiteral(userId);
}

QString ResultTableOfSection(const QString &revenueId)
{
    return QStringLiteral("SELECT resultTableName FROM RADIOLOGY..tbRadiologyRevenues WHERE RevenueID = ") +
           SqlLiteral(revenueId);
}

QString ReleaseResult(const QString &resultTable, const QString &requestNum, const QString &hospNum)
{
    // The table name is not quoted or checked here, and an empty one would leave a statement
    // without a table. Both keys must match for a row to be marked.
    return QStringLiteral("update radiology..%1 set isReleased = '1'  where requestnum = ").arg(resultTable) +
           SqlLiteral(requestNum) + QStringLiteral(" and hospnum = ") + SqlLiteral(hospNum);
}

QString StoredResultText(const QString &resultTable, const QString &requestNum)
{
    return QStringLiteral("SELECT Interpretation, RadCode FROM RADIOLOGY..%1 WHERE RequestNum = ")
               .arg(resultTable) +
           SqlLiteral(requestNum);
}

} // namespace resultprint::sql

// The statements of the film types master and picker, the borrowing window
// and the film folder numbers inquiry.
#include "masters/statements.h"

#include "platform/database/database.h"

namespace masters::sql {

using platform::SqlLiteral;
using platform::SqlLiterals;

QString FilmTypeList(const QString &group)
{
    // Null = '1' is not true, so Null and every value but '1' come back as '0', and callers meet
    // just two states.
    return QStringLiteral("SELECT Code, Description, Case When Active = '1' then '1' Else '0' End Active "
                          "from RADIOLOGY..tbBuildFilms where GType = ") +
           SqlLiteral(group) + QStringLiteral(" Order by Code ");
}

// Gives the stored Active value, which may be Null, unlike FilmTypeList.
QString FilmTypesOfGroup(const QString &group)
{
    return QStringLiteral("SELECT * FROM RADIOLOGY..tbBuildFilms where GType = ") + SqlLiteral(group) +
           QStringLiteral(" ORDER BY code");
}

// Casting before max compares codes as numbers: 9 and 10 give 11, where text order would pick 9 as
// the highest. A group without codes still gives one row, holding Null, so the caller must choose
// the first code. A code that is not a number makes the statement fail.
QString NextFilmTypeCode(const QString &group)
{
    return QStringLiteral(
               "SELECT max(cast(Code as Int)) + 1 MaxNum  from RADIOLOGY..tbBuildFilms WHERE GTYPE = ") +
           SqlLiteral(group);
}

// The answer is whether a row comes back, not what is in it.
QString FilmTypeExists(const QString &group, const QString &code)
{
    return QStringLiteral("SELECT * from RADIOLOGY..tbBuildFilms WHERE GType = ") + SqlLiteral(group) +
           QStringLiteral(" AND Code = ") + SqlLiteral(code) + QStringLiteral(" ");
}

QString InsertFilmType(const QString &group, const QString &code, const QString &description,
                       const QString &active, const QString &revenueId)
{
    // The five values must stay in the order of the column list.
    return QStringLiteral("Insert into Radiology..tbBuildFilms(GType,Code, Description, Active, revenue)"
                          " Values(") +
           SqlLiterals({group, code, description, active, revenueId}) + QStringLiteral(")");
}

// Code and group together pick the row, since the next code is counted within each group. The
// revenue column keeps what InsertFilmType stored.
QString UpdateFilmType(const QString &group, const QString &code, const QString &description,
                       const QString &active)
{
    return QStringLiteral("Update Radiology..tbBuildFilms set Description = ") + SqlLiteral(description) +
           QStringLiteral(", Active = ") + SqlLiteral(active) + QStringLiteral("  Where Code = ") +
           SqlLiteral(code) + QStringLiteral(" and GType = ") + SqlLiteral(group);
}

QString LoadBorrowedFilm(const QString &revenueId, const QString &requestNum)
{
    return QStringLiteral("RADIOLOGY..spRadio_LoadBorrowedFilm ") + SqlLiterals({revenueId, requestNum});
}

QString ExamsPerFolder(const QString &requestNum, const QString &revenueId)
{
    return QStringLiteral("RADIOLOGY..spRadio_GetExamsPerFolder ") + SqlLiterals({requestNum, revenueId});
}

// The fixed "0" in second place marks a loan; SaveReturnedFilm calls the same procedure with "1".
// A change to the procedure's parameters therefore touches both functions.
QString SaveBorrowedFilm(const QString &revenueId, const QString &requestNum, const QString &borrowedBy,
                         const QString &location, const QString &encoder, const QString &borrowerCode,
                         const QString &byFolder, const QString &requestList)
{
    return QStringLiteral("RADIOLOGY..spRadio_SaveBorrowedFilm1 ") +
           SqlLiterals({revenueId, QStringLiteral("0"), requestNum, borrowedBy, location, encoder,
                        borrowerCode, byFolder, requestList});
}

QString SaveReturnedFilm(const QString &revenueId, const QString &requestNum, const QString &returnedBy,
                         const QString &encoder, const QString &returnerCode)
{
    // The empty text keeps the location's place, so that the encoder and returner code land on the
    // right parameters. The list stops after seven values, which leaves the folder flag and
    // request list to the procedure's defaults.
    return QStringLiteral("RADIOLOGY..spRadio_SaveBorrowedFilm1 ") +
           SqlLiterals(
               {revenueId, QStringLiteral("1"), requestNum, returnedBy, QString(), encoder, returnerCode});
}

QString LastFileNum(const QString &revenueId)
{
    return QStringLiteral("RADIOLOGY..spRadio_LastFileNum ") + SqlLiteral(revenueId);
}

QString ListFileNum(const QString &group, const QString &mode, const QString &search)
{
    return QStringLiteral("RADIOLOGY..spRadio_ListFileNum ") + SqlLiterals({group, mode, search});
}

} // namespace masters::sql

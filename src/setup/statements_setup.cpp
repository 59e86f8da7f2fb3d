/*
 * Builds the SQL texts that read and write the radiology setup tables and workstation access. Each
 * function only returns a string; running it is left to the caller. Values from the caller go in
 * through SqlLiteral or SqlLiterals, and on/off flags become the literals 1 and 0.
 */
#include "setup/statements.h"

#include "platform/database/database.h"

using platform::SqlLiteral;

namespace setup::sql {

QString SaveSectionSetup(const std::vector<QString> &values)
{
    // A list that is too short is no error: a missing position is sent as the literal of an empty
    // QString.
    auto at = [&](int position) {
        return position < static_cast<int>(values.size()) ? values[position] : QString();
    };
    QString sql = QStringLiteral("Radiology..Sp_RadioSetup '2', ");
    // The index is also the argument's number in the call: '2' is argument 1, values[2] is
    // argument 2, values[82] is argument 82. values[0] and values[1] are not read.
    for (int position = 2; position <= 82; ++position) {
        if (position > 2) sql += QStringLiteral(", ");
        sql += SqlLiteral(at(position));
    }
    // Three places the procedure takes as bare numbers, always the same.
    sql += QStringLiteral(", 1, 0, 0,");
    // The fixed numbers were arguments 83 to 85, so values[83] to values[85] are never sent.
    sql += SqlLiteral(at(86)) + QStringLiteral(", ") + SqlLiteral(at(87));
    return sql;
}

QString UpdateUnifiedSections(bool on)
{
    // There is no Where clause, so the flag is set in every row of the table, not for one
    // department.
    return QStringLiteral("UPDATE Radiology..tbRadioSetup set UnifiedSections = ") +
           SqlLiteral(on ? QStringLiteral("1") : QStringLiteral("0"));
}

QString UpdateAllowZeroOnHand(bool on, const QString &revenueId)
{
    return QStringLiteral("UPDATE Radiology..tbRadioSetup set AllowZeroOnHand = ") +
           SqlLiteral(on ? QStringLiteral("1") : QStringLiteral("0")) +
           QStringLiteral(" Where Department = ") + SqlLiteral(revenueId) + QStringLiteral(" ");
}

QString WorkstationAccess(const QString &windowsUser)
{
    return QStringLiteral("Radiology..Sp_RadioAccess '2', ") + SqlLiteral(windowsUser);
}

QString RegisterWorkstation(const QString &windowsUser, const QString &resultEntry, const QString &charging,
                            const QString &prevResults)
{
    return QStringLiteral("RAdiology..Sp_RadioAccess '1', ") +
           platform::SqlLiterals({windowsUser, resultEntry, charging, prevResults});
}

QString NumberedSettings()
{
    return QStringLiteral("SELECT * FROM RADIOLOGY..tbRisSettings order by settingid");
}

QString SaveNumberedSetting(const QString &value, const QString &settingId)
{
    return QStringLiteral("UPDATE Radiology..tbRissettings set settingValue = ") + SqlLiteral(value) +
           QStringLiteral(" where Settingid = ") + SqlLiteral(settingId);
}

QString BackgroundPictureRows()
{
    return QStringLiteral(" Select userid,BGImage From Radiology..tbRadBG ");
}

} // namespace setup::sql

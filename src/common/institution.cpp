/*
 * Fills the shared Prog state from the institution record, the numbered settings table and the
 * per-user settings, and answers questions from it. LoadRisSettings first refreshes the id, name
 * and value lists through ReadRisSettingsTable, then copies single settings into their own
 * variables by way of GetRisSetting. Look-ups search those lists and not the database, so they
 * need the table to have been read before. LoadHospitalInfo reports a database error itself, while
 * the settings readers let it pass to the caller.
 */
#include "common/institution.h"

#include "common/messages.h"
#include "common/session.h"
#include "common/state.h"
#include "common/statements.h"
#include "common/textconv.h"
#include "platform/settings/settings.h"

namespace common {

void LoadHospitalInfo()
{
    // Defaults go in before the query, so an empty table or a failed read leaves these and not the
    // values of an earlier load. HospitalTitle is cleared only once a row is found.
    Prog.HospitalName.clear();
    Prog.HospitalAddress.clear();
    Prog.ClientCode.clear();
    Prog.AllowWalkInEntry.clear();
    Prog.PrintSlipCashOnRequest = false;
    Prog.RisIdleTimeLock = QStringLiteral("0");
    Prog.HospitalPDAF = QStringLiteral("False");
    try {
        platform::Recordset rs = Open(statements::HospitalInfo());
        if (rs.Eof()) return;
        Prog.HospitalTitle.clear();
        // A Null raises an error that ends in the catch below, and the fields after it keep their
        // defaults. With a Null ClientName, the name and address are set but AllowWalkInEntry
        // stays empty.
        const auto required = [&rs](const char *name) {
            if (rs.IsNull(QLatin1String(name)))
                throw platform::DbError(94, QStringLiteral("Invalid use of Null"));
            return rs.Text(QLatin1String(name));
        };
        Prog.HospitalName = required("Company");
        Prog.HospitalAddress = required("Address1");
        Prog.ClientCode = required("ClientName");
        Prog.AllowWalkInEntry = rs.Text(QStringLiteral("IsAllowWalkInEntry"));
        auto print = TextToBool(rs.Text(QStringLiteral("enableRISPrintCSlipCashOnRequest")));
        // Text that is no switch value stops the load here, so RisIdleTimeLock stays "0" and
        // HospitalPDAF stays "False".
        if (!print) throw platform::DbError(13, QStringLiteral("Type mismatch"));
        Prog.PrintSlipCashOnRequest = *print;
        Prog.RisIdleTimeLock = rs.Text(QStringLiteral("RISIdleTimeLock"));
        Prog.HospitalPDAF = rs.Text(QStringLiteral("PDAF"));
    } catch (const platform::DbError &e) {
        platform::MsgBox(QStringLiteral("Institution Information not set. (") + platform::DbErrorText(e) +
                             QStringLiteral(" @hosp.info)"),
                         platform::vbCritical);
    }
}

void ReadRisSettingsTable()
{
    const QString sql = statements::RisSettings();
    platform::Recordset rs = Open(sql);
    // Rows are gathered in local lists first. A bad row raises before Prog is touched, so the
    // settings read earlier stay whole.
    std::vector<int> ids;
    QStringList names, values;
    for (; !rs.Eof(); rs.MoveNext()) {
        if (rs.IsNull(0) || rs.IsNull(1) || rs.IsNull(2))
            throw platform::DbError(94, QStringLiteral("Invalid use of Null"), sql);
        auto id = TextToInt(rs.Text(0));
        if (!id) throw platform::DbError(13, QStringLiteral("Type mismatch"), sql);
        ids.push_back(*id);
        names << rs.Text(1);
        values << rs.Text(2);
    }
    // The three lists are replaced together because they are matched by position: entry i of each
    // belongs to the same row.
    Prog.RisSettingIDs = std::move(ids);
    Prog.RisSettingNames = names;
    Prog.RisSettingValues = values;
}

QString GetRisSetting(int id)
{
    QString value;
    for (std::size_t i = 0; i < Prog.RisSettingIDs.size(); ++i) {
        if (Prog.RisSettingIDs[i] == id) {
            value = Prog.RisSettingValues.value(int(i));
            break;
        }
    }
    // A row that is found but holds empty text is treated like a missing one: 42 gives "0" and 20
    // gives "".
    if (value.isEmpty() && id > 38) return QStringLiteral("0");
    return value;
}

bool RisSettingSwitch(int id)
{
    // Text that does not convert is off here, whereas LoadRisSettings would keep the variable's
    // former value.
    return TextToBool(GetRisSetting(id)).value_or(false);
}

void LoadRisSettings()
{
    ReadRisSettingsTable();
    const auto asBool = [](int id, bool &target) {
        // The target is written only after a successful conversion, so its value from before the
        // load acts as the default.
        if (auto v = TextToBool(GetRisSetting(id))) target = *v;
    };
    // Unlike asBool, this overwrites in every case: a missing 17 empties its variable, and a
    // missing 49 sets it to "0".
    const auto asText = [](int id, QString &target) { target = GetRisSetting(id); };
    asBool(2, Prog.RisSetting2);
    asBool(3, Prog.RisSetting3);
    asBool(4, Prog.RisSetting4);
    asBool(6, Prog.RisSetting6);
    asBool(7, Prog.RisSetting7);
    asBool(9, Prog.RisSetting9);
    asBool(10, Prog.RisSetting10);
    asBool(11, Prog.RisSetting11);
    asBool(12, Prog.RisSetting12);
    asBool(13, Prog.RisSetting13);
    asBool(14, Prog.RisSetting14);
    Prog.QueueNumberDefault = QStringLiteral("0");
    asText(17, Prog.RisSetting17);
    asText(18, Prog.RisSetting18);
    asBool(20, Prog.RisSetting20);
    asBool(21, Prog.RisSetting21);
    asBool(22, Prog.RisSetting22);
    asBool(23, Prog.RisSetting23);
    asBool(24, Prog.RisSetting24);
    asBool(25, Prog.RisSetting25);
    asBool(26, Prog.RisSetting26);
    asBool(27, Prog.RisSetting27);
    asBool(28, Prog.RisSetting28);
    asBool(29, Prog.RisSetting29);
    asBool(30, Prog.RisSetting30);
    asBool(31, Prog.RisSetting31);
    asBool(32, Prog.RisSetting32);
    asBool(34, Prog.RisSetting34);
    asBool(35, Prog.RisSetting35);
    asBool(36, Prog.RisSetting36);
    asBool(37, Prog.RisSetting37);
    // Read as a whole number, not as a switch, and likewise kept when it does not convert.
    if (auto v = TextToInt(GetRisSetting(38))) Prog.RisSetting38 = *v;
    asBool(42, Prog.RisSetting42);
    asBool(43, Prog.RisSetting43);
    asBool(44, Prog.RisSetting44);
    asBool(45, Prog.RisSetting45);
    asBool(46, Prog.RisSetting46);
    asBool(47, Prog.RisSetting47);
    asBool(48, Prog.RisSetting48);
    asText(49, Prog.RisSetting49);
    asText(50, Prog.RisSetting50);
    asText(51, Prog.RisSetting51);
}

void LoadClientSwitches()
{
    const auto read = [](const char *valueName) {
        // A value that is absent reads as "False", which leaves its switch off.
        return platform::GetSetting(QStringLiteral("KESTRARADIOLOGY"), QStringLiteral("Settings"),
                                    QLatin1String(valueName), QStringLiteral("False"));
    };
    Prog.ClientSwitch1 = read("Pelta") == QLatin1String("True");
    Prog.ClientSwitch2 = read("OKU") == QLatin1String("True");
    Prog.ClientSwitch3 = read("Vorsand") == QLatin1String("True");
    Prog.ClientSwitch4 = read("DRUVE") == QLatin1String("True");
}

bool WardAmountsStand()
{
    bool number = false;
    // Compared as a number and not as text, so "1", " 1 " and "1.00" all count, while "True" and
    // empty text do not. It reads the variable filled by LoadRisSettings, so a change in the table
    // shows only after the next load.
    const double value = Prog.RisSetting51.trimmed().toDouble(&number);
    return number && value == 1;
}

} // namespace common

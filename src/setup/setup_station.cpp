/*
 * Reads and writes what belongs to a user or workstation rather than to a section: options in the
 * settings store, an access row and a background picture. Options are driven by a table whose
 * entries ShownValue turns into a box value and WriteOption turns back into stored text.
 * WriteOption and RegisterStation also update the shared program state, so the new values apply
 * without a restart. The access row and the picture go through the database, the picture in a
 * transaction that can be run again.
 */
#include "setup/setup_station.h"

#include "setup/statements.h"

#include "common/session.h"
#include "common/state.h"
#include "common/textconv.h"
#include "platform/database/database.h"
#include "platform/database/save_runs.h"
#include "platform/database/stream.h"
#include "platform/settings/settings.h"
#include "platform/vb/vb.h"

namespace setup {

const std::vector<RegistryOption> &RegistryOptions()
{
    // The default text is passed through the same test as a stored one. AUTOLOADPENDINGREQUEST
    // defaults to "1" and so shows ticked when nothing is stored, while DIRECTRESULTPRINTING
    // defaults to "False", which is not "1" and shows unticked. AUTOSHOWPACS has no texts to
    // write, so it is shown but never saved.
    static const std::vector<RegistryOption> options = {
        {"chkAutoPacs", "KESTRASETUP", "AUTOSHOWPACS", nullptr, nullptr, OptionShown::IsOne, ""},
        {"chkDisAbleNotice", "DISABLENOTICEMERLINBONZI", "ISENABLED", "1", "0", OptionShown::IsOne, "0"},
        {"chkEditProcPrice", "UPDATEPROCPRICE", "ISENABLED", "1", "0", OptionShown::IsOne, "0"},
        {"chkRequestStatus", "ENABLEALLDATESEARCHREQUEST", "ISENABLED", "1", "0", OptionShown::IsOne, "0"},
        {"chkExcludeTaggedSupply", "FRMSTATUSPATIENTLIST", "EXCLUDETAGGEDSUPPLY", "1", "0",
         OptionShown::IsOne, "0"},
        {"chkLineBreak", "RESULTENTRY", "LINEBREAK", "True", "False", OptionShown::ReadsTrue, "False"},
        {"chkResultDirectPrint", "RESULTENTRY", "DIRECTRESULTPRINTING", "1", "0", OptionShown::IsOne,
         "False"},
        {"chkServer", "MAINFORM", "SHOWSERVERNAME", "1", "0", OptionShown::IsOne, "0"},
        {"chkPendingRequest", "PENDINGNURSEREQUEST", "AUTOLOADPENDINGREQUEST", "1", "0", OptionShown::IsOne,
         "1"},
        {"chkAutoClose", "FRMRESULTENTRY", "AUTOCLOSEPACS", "1", "0", OptionShown::Number, "0"},
        {"chkAllDateSearchRequest", "FRMSTATUSPATIENTLIST", "SEARCHALLDATE", "1", "0", OptionShown::NotRead,
         ""},
        {"chkPatientList", "REPORTING", "EXPORTENABLE", "True", "False", OptionShown::NotRead, ""},
    };
    return options;
}

int ShownValue(const RegistryOption &option)
{
    // Returns before the settings store is asked, so a stored value for such an option has no
    // effect on the box.
    if (option.shown == OptionShown::NotRead) return 0;
    const QString text =
        platform::GetSetting(OptionsApplication, QString::fromLatin1(option.section),
                             QString::fromLatin1(option.key), QString::fromLatin1(option.defaultText));
    switch (option.shown) {
    case OptionShown::IsOne:
        return text == QLatin1String("1") ? 1 : 0;
    case OptionShown::ReadsTrue:
        return common::TextToBool(text).value_or(false) ? 1 : 0;
    case OptionShown::Number:
        // A stored text that is no number, or a number a box cannot show,
        // shows unticked.
        return platform::vb::IsNumeric(text) && platform::vb::Val(text) == 1 ? 1 : 0;
    case OptionShown::NotRead:
        break;
    }
    return 0;
}

void WriteOption(const RegistryOption &option, int value)
{
    // Entries without a ticked text are display-only. Leaving here also keeps the null pointers
    // away from the conversion below.
    if (!option.ticked) return;
    const QString key = QString::fromLatin1(option.key);
    const bool on = value == 1;
    // This option stores the box value itself instead of one of its two texts. A value of 2 is
    // stored as "2", which ShownValue later shows as unticked; for other options it stores the
    // unticked text.
    const QString text = key == QLatin1String("AUTOCLOSEPACS")
                             ? QString::number(value)
                             : QString::fromLatin1(on ? option.ticked : option.unticked);
    platform::SaveSetting(OptionsApplication, QString::fromLatin1(option.section), key, text);
    // These tests look at the key alone, so the keys must stay unique in the table. ISENABLED
    // would not do here, because three options share it under different sections.
    if (key == QLatin1String("SEARCHALLDATE")) common::Prog.SearchAllDate = on;
    if (key == QLatin1String("AUTOLOADPENDINGREQUEST")) common::Prog.AutoLoadPendingRequest = on;
    if (key == QLatin1String("AUTOCLOSEPACS")) common::Prog.AutoClosePacs = text;
}

std::optional<StationAccess> ReadStationAccess(const QString &windowsUser)
{
    platform::Recordset rs = common::Open(sql::WorkstationAccess(windowsUser));
    // A workstation without a row is reported as nothing, which a caller can tell apart from a row
    // that has all three rights off.
    if (!rs.IsOpen() || rs.Eof()) return std::nullopt;
    StationAccess a;
    // Only the exact text "1" grants a right; any other text leaves it off.
    a.resultEntry = rs.Text(QStringLiteral("ResultEntry")) == QLatin1String("1");
    a.charging = rs.Text(QStringLiteral("Charging")) == QLatin1String("1");
    a.prevResults = rs.Text(QStringLiteral("PrevResults")) == QLatin1String("1");
    return a;
}

void RegisterStation(const QString &windowsUser, const StationAccess &access)
{
    common::Prog.StationResultEntry = access.resultEntry;
    common::Prog.StationCharging = access.charging;
    common::Prog.StationPrevResults = access.prevResults;
    // Gives the same "1" that ReadStationAccess compares with, and "0" for a right that is off.
    auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    common::Run(sql::RegisterWorkstation(windowsUser, flag(access.resultEntry), flag(access.charging),
                                         flag(access.prevResults)));
}

void StoreBackgroundPicture(const QString &path, const QString &employee)
{
    // The file is loaded once, before the block that may be repeated, so an unreadable file fails
    // before any transaction starts and a second attempt does not read the disk again.
    platform::Stream stream;
    stream.Open();
    stream.LoadFromFile(path);
    platform::Connection &db = common::Db();
    platform::RunAgainWhenRolledBack(
        [&] {
            platform::Transaction transaction(db);
            platform::Recordset rs = db.OpenUpdatable(sql::BackgroundPictureRows());
            // Without a row a new one is started and gets its user id. With one, the cursor
            // already stands on it and just the picture changes, so the user id stored there
            // stays.
            if (rs.Eof()) {
                rs.AddNew();
                rs.SetValue(QStringLiteral("userid"), employee);
            }
            stream.WriteField(rs, QStringLiteral("BGImage"));
            rs.Update();
            rs.Close();
            transaction.Commit();
        },
        &db);
    stream.Close();
}

} // namespace setup

/*
 * Turns stored section switches, times and counts into values a window can show, checks typed
 * texts, and writes a save back. One table ties a column to a check box, a tick test and a
 * program-wide value, so a caller can walk it and hand the test and column to FlagTicked with the
 * row it has open. The text checks return a refusal or nothing and touch no database. They have to
 * run before StoreSectionSetup, which sends its values as given. The employee named in a save
 * comes from SavingEmployee, which reads the shared program state.
 */
#include "setup/setup_section.h"

#include "setup/statements.h"

#include "common/session.h"
#include "common/textconv.h"
#include "platform/database/database.h"
#include "platform/database/save_runs.h"
#include "platform/vb/vb.h"

namespace setup {

const std::vector<FlagColumn> &SectionFlagColumns()
{
    using S = common::SectionSetupState;
    // Built on the first call and shared afterwards. A position above 0 is also an index into
    // SectionSave::values, so Pacs belongs in values[9]. UnifiedSections has such a place, 45, and
    // is written by a follow-up update as well. SupplyNoPrice has no variable, so the pointer must
    // be tested before it is used.
    static const std::vector<FlagColumn> columns = {
        {9, "Pacs", "chkEnablePACS", FlagTest::A, &S::SetupPacs},
        {15, "Bonzi", "chkBonzi", FlagTest::A, &S::SetupBonzi},
        {16, "Merlin", "chkMerlin", FlagTest::A, &S::SetupMerlin},
        {17, "Dictation", "chkDictation", FlagTest::A, &S::SetupDictation},
        {29, "ResultUpdateOnlyByRadiologist", "chkResultsUpdateByRad", FlagTest::B,
         &S::SetupResultUpdateOnlyByRadiologist},
        {30, "VerifyByFingerPrint", "chkThumbPrint", FlagTest::A, &S::SetupVerifyByFingerPrint},
        {31, "ResultDLL", "chkResultDLL", FlagTest::A, &S::SetupResultDLL},
        {32, "ResultFormatted", "chkNarrative", FlagTest::A, &S::SetupResultFormatted},
        {33, "ExStat", "chkExStat", FlagTest::B, &S::SetupExStat},
        {34, "ExPortable", "chkExPortable", FlagTest::B, &S::SetupExPortable},
        {35, "ExBeyond", "chkExBeyond", FlagTest::B, &S::SetupExBeyond},
        {36, "ExER", "chkExER", FlagTest::B, &S::SetupExER},
        {37, "ExHoliday", "chkExHoliday", FlagTest::B, &S::SetupExHoliday},
        {38, "Signature", "chkSignature", FlagTest::A, &S::SetupSignature},
        {39, "ImagingReason", "chkReason", FlagTest::A, &S::SetupImagingReason},
        {40, "AddNurseRequests", "chkAddNurseRequests", FlagTest::A, &S::SetupAddNurseRequests},
        {41, "CompanyRates", "chkCompanyRates", FlagTest::A, &S::SetupCompanyRates},
        {42, "OPDRequestForm", "chkOPDRequestForm", FlagTest::A, &S::SetupOPDRequestForm},
        {43, "CashRequestForm", "chkCashRequestForm", FlagTest::A, &S::SetupCashRequestForm},
        {44, "AdmRequestForm", "chkIPDRequestForm", FlagTest::A, &S::SetupAdmRequestForm},
        {46, "AutoPrintForms", "chkAutoPrintForms", FlagTest::A, &S::SetupAutoPrintForms},
        {47, "MultipleFormat", "chkFormatted", FlagTest::A, &S::SetupMultipleFormat},
        {48, "SelectFormat", "chkSelectFormat", FlagTest::A, &S::SetupSelectFormat},
        {49, "Film", "chkFilm", FlagTest::A, &S::SetupFilm},
        {50, "FilmStockCard", "chkFilmStockCard", FlagTest::A, &S::SetupFilmStockCard},
        {51, "MerovinIn", "chkMerovinIn", FlagTest::A, &S::SetupMerovinIn},
        {52, "MerovinOut", "chkMerovinOut", FlagTest::A, &S::SetupMerovinOut},
        {53, "MerovinCash", "chkMerovinCash", FlagTest::A, &S::SetupMerovinCash},
        {54, "ERIn", "chkERIn", FlagTest::A, &S::SetupERIn},
        {55, "EROut", "chkEROut", FlagTest::A, &S::SetupEROut},
        {56, "ERCash", "chkERCash", FlagTest::A, &S::SetupERCash},
        {57, "OutsideDoctors", "chkOutsideDoctors", FlagTest::A, &S::SetupOutsideDoctors},
        {58, "SupplyNoPrice", "chkSupplyNoPrice", FlagTest::A, nullptr},
        {61, "ColorScheme", "chkColorScheme", FlagTest::A, &S::SetupColorScheme},
        {62, "WalkIn", "chkWalkIn", FlagTest::B, &S::SetupWalkIn},
        {64, "ClientForm", "chkClientForm", FlagTest::A, &S::SetupClientForm},
        {65, "LoginID", "chkLoginID", FlagTest::A, &S::SetupLoginID},
        {67, "BGImage", "chkBGImage", FlagTest::B, &S::SetupBGImage},
        {68, "ItemPF", "chkItemPF", FlagTest::B, &S::SetupItemPF},
        {69, "ItemReader", "chkItemReaderFee", FlagTest::B, &S::SetupItemReader},
        // The program keeps one supplies switch, and it follows this box.
        {70, "ZeroSupply", "chkSuppliesZero", FlagTest::B, &S::SetupSupplyNoPrice},
        {71, "ReasonEdit", "chkReasonEdit", FlagTest::B, &S::SetupReasonEdit},
        {72, "VerifyByPassword", "chkPassword", FlagTest::A, &S::SetupVerifyByPassword},
        {73, "EditResultSameUser", "chkEditSameUser", FlagTest::B, &S::SetupEditResultSameUser},
        {74, "DraftBySameUser", "chkDraftBySameUser", FlagTest::B, &S::SetupDraftBySameUser},
        {75, "cancelRequestby", "chkCancelRequestBy", FlagTest::B, &S::SetupCancelRequestBy},
        {77, "EvaluCashBaseWalkIn", "ChkCashBaseByPxType(0)", FlagTest::B, &S::SetupEvaluCashBaseWalkIn},
        {78, "EvaluCashBaseOPD", "ChkCashBaseByPxType(1)", FlagTest::B, &S::SetupEvaluCashBaseOPD},
        {79, "EvaluCashBaseIPD", "ChkCashBaseByPxType(2)", FlagTest::B, &S::SetupEvaluCashBaseIPD},
        {81, "AllowOPDRequest", "chkOPDRequesting", FlagTest::B, &S::SetupAllowOPDRequest},
        {82, "AllowPrepaidRequest", "chkPrepaidRequests", FlagTest::B, &S::SetupAllowPrepaidRequest},
        {86, "SeparateRFCS", "ChkSeparateCSforRF", FlagTest::C, &S::SetupSeparateRFCS},
        {87, "SchedPerExam", "ChkSchedPerExam", FlagTest::C, &S::SetupSchedPerExam},
        // Written by its own follow-up update, not by the save statement.
        {0, "AllowZeroOnHand", "chkAllowZeroOnHand", FlagTest::B, &S::SetupAllowZeroOnHand},
        {45, "UnifiedSections", "chkUnifiedSection", FlagTest::A, &S::SetupUnifiedSections},
    };
    return columns;
}

bool FlagTicked(FlagTest test, const platform::Recordset &row, const QString &column)
{
    switch (test) {
    case FlagTest::A:
        // The comparison is exact: "1.0", "True" or a "1" with a blank beside it leaves the box
        // unticked.
        return row.Text(column) == QLatin1String("1");
    case FlagTest::B: {
        // NULL or text that is no number cannot equal 1.
        const QString text = row.Text(column);
        // IsNumeric has to come first, because Val reads a leading number and would accept a text
        // that merely starts with 1. "1.0" ticks here although it fails test A.
        return platform::vb::IsNumeric(text) && platform::vb::Val(text) == 1;
    }
    case FlagTest::C:
        // NULL is settled before the text is read. A text that TextToBool cannot read also ends as
        // unticked, through value_or.
        if (row.IsNull(column)) return false;
        return common::TextToBool(row.Text(column)).value_or(false);
    }
    // Reached only by a value outside the three enumerators, which then reads as unticked.
    return false;
}

bool FileNumbersPerSection(const platform::Recordset &row)
{
    return common::TextToBool(row.Text(QStringLiteral("FileNoSetup"))).value_or(false);
}

QDateTime StoredTimeValue(const QString &text, const QDateTime &serverNow)
{
    // CDate is called only on text that IsDate has accepted. Blank or unreadable text takes the
    // server's time instead, so the picker gets a value in both cases.
    if (text.trimmed().isEmpty() || !platform::vb::IsDate(text)) return serverNow;
    return platform::vb::CDate(text);
}

QString TimeText(const QDateTime &value)
{
    // A bare time goes back without the zero day's date, so a stored "08:30:00" makes the round
    // trip through StoredTimeValue unchanged. On any other day the date is part of the value and
    // is kept in front.
    if (platform::vb::IsTimeOnly(value)) return value.time().toString(QStringLiteral("HH:mm:ss"));
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

std::optional<int> ResultEditCount(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    const long long n = t.toLongLong(&ok);
    // Parsing into a wider type lets the range be tested before the value is narrowed. " 12 "
    // gives 12; "32768", "1.5" and an empty text give nothing.
    if (!ok || n < -32768 || n > 32767) return std::nullopt;
    return static_cast<int>(n);
}

std::optional<QString> BadRateBox(const std::vector<std::pair<QString, QString>> &captionsAndTexts)
{
    // Boxes are checked in the order given and the first bad one ends the check, so the message
    // names a single caption. An empty list passes.
    for (const auto &[caption, text] : captionsAndTexts) {
        int points = 0, digits = 0;
        bool digitsOnly = true;
        // Counts the points and digits and notes any other character. "1.5" has one point and two
        // digits and passes; "1.2.3" fails on its points, and "-1" fails on the sign. Blanks are
        // not trimmed, so " 5" is refused too.
        for (const QChar c : text) {
            if (c == QLatin1Char('.'))
                ++points;
            else if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                ++digits;
            else
                digitsOnly = false;
        }
        // An empty box or a lone point is no number: the mark-ups read it
        // back as one.
        if (!digitsOnly || points > 1 || digits == 0)
            return QStringLiteral("The %1 must be a number with at most one point; nothing was saved.")
                .arg(caption);
    }
    return std::nullopt;
}

std::optional<QString> BadCounterBox(const QString &caption, const QString &text)
{
    // An empty text never enters the loop and is therefore accepted. A sign, a point or a blank is
    // refused, and so are digits of other scripts, because the test covers just 0 to 9.
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QStringLiteral("The %1 must be a whole number (digits only); nothing was saved.")
                .arg(caption);
    return std::nullopt;
}

void StoreSectionSetup(const SectionSave &save)
{
    // The block may run more than once, so the transaction is opened inside it and each attempt
    // starts afresh. It reads `save` without changing it, which keeps a second attempt identical
    // to the first.
    platform::RunAgainWhenRolledBack([&] {
        platform::Transaction transaction(common::Db());
        common::Run(sql::SaveSectionSetup(save.values));
        // Takes no revenue code, unlike the zero-on-hand update below, because this switch is
        // written to the rows of all sections.
        common::Run(sql::UpdateUnifiedSections(save.unifiedSections));
        common::Run(sql::UpdateAllowZeroOnHand(save.allowZeroOnHand, save.revenueId));
        // The audit row belongs to the same transaction, so a save that is rolled back leaves no
        // log entry claiming it happened.
        common::Run(sql::LogUserUpdate(save.employee, save.sectionForm,
                                       QStringLiteral("SAVE SECTION SETUP; REVENUEID:") + save.revenueId));
        // Nothing above is final until this call; an error thrown earlier skips it and leaves the
        // whole save uncommitted.
        transaction.Commit();
    });
}

QString SavingEmployee(bool loginIdOn)
{
    // Both conditions are needed: with the switch on but no authorized code yet, the save would
    // otherwise name nobody. With the switch off, a code left from an earlier authorization is
    // ignored.
    if (loginIdOn && !common::Prog.AuthorizedEmployeeCode.isEmpty())
        return common::Prog.AuthorizedEmployeeCode;
    return common::UserEmployeeCode();
}

} // namespace setup

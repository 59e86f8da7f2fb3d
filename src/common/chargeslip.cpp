/*
 * Works out how the next charge slip is numbered, draws its counter from the database and builds
 * the slip text. A context becomes a scheme, the scheme becomes the values of one statement, and
 * DrawChargeSlip turns the answer into a draw without touching shared state. The StoredProcs
 * functions wrap that draw and write it into Prog, where other windows read it.
 */
#include "common/chargeslip.h"

#include "common/section_catalog.h"
#include "common/session.h"
#include "common/state.h"
#include "common/statements.h"

using common::Prog;
namespace sql = common::statements;

namespace common {

// The cases are tried in order and the first match wins: the client's own table, then setting 14,
// then a section with a slot of its own. With none of them the defaults stand: scheme "OTHER",
// prefix "C", the context's suffix and no slot.
ChargeSlipScheme ChargeSlipSchemeOf(const ChargeSlipContext &ctx, bool isInPatient)
{
    ChargeSlipScheme s;
    s.scheme = QStringLiteral("OTHER");
    s.revenueId = ctx.CurrentRevenueID;
    s.isInPatient = isInPatient;
    s.prefix = QStringLiteral("C");
    s.suffix = ctx.CurrentRefNumSuffix;
    if (ctx.ClientCode == QLatin1String("PENKO")) {
        // The site's own set-up table; its numbers are kept where the CT
        // section keeps its own.
        s.scheme = QStringLiteral("SETUP");
        s.prefix = ctx.CurrentRevenueID;
        s.suffix.clear();
        s.keptIn = SectionKindOfForm(QStringLiteral("CTSCAN")).SlipSlot;
        s.missingRowGivesEmpty = false;
    } else if (ctx.RisSetting14) {
        // Only the scheme's name changes here, so the slip is put in no section's slot even if the
        // section has one.
        s.scheme = QStringLiteral("REVENUE");
    } else if (const SectionKind &kind = SectionKindOfForm(ctx.CurrentSectionForm); kind.SlipSlot) {
        s.scheme = kind.Form;
        s.suffix = kind.SlipLetter;
        s.keptIn = kind.SlipSlot;
        s.missingRowGivesEmpty = kind.MissingCounterGivesEmpty;
    }
    return s;
}

QStringList ChargeSlipCallValues(const ChargeSlipScheme &s)
{
    return {s.scheme, s.revenueId, s.isInPatient ? QStringLiteral("1") : QStringLiteral("0"), s.prefix,
            s.suffix.trimmed()};
}

ChargeSlipDraw DrawChargeSlip(platform::Connection &db, const ChargeSlipContext &ctx, bool isInPatient)
{
    // The server reads and advances the counter in one step (its stand-in
    // procedure), so no other workstation can draw between the two; told
    // how the slip is built, it passes over a number whose slip is in use.
    const ChargeSlipScheme scheme = ChargeSlipSchemeOf(ctx, isInPatient);
    ChargeSlipDraw draw;
    const QString statement = sql::DrawChargeSlip(ChargeSlipCallValues(scheme));
    platform::Recordset rs = db.Execute(statement);
    if (rs.Eof()) {
        // The empty draw also has a null keptIn, and its empty number is what callers test for.
        if (scheme.missingRowGivesEmpty) return draw;
        throw platform::DbError(
            3021,
            QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                           "Requested operation requires a current record."),
            statement);
    }
    draw.counterText = rs.Text(QStringLiteral("ChargeSlipNum"));
    // Without this check a blank counter would still give a slip made of prefix and suffix alone,
    // such as "CX".
    if (draw.counterText.trimmed().isEmpty())
        throw platform::DbError(50001, QStringLiteral("The charge-slip counter holds no number."), statement);
    draw.number = scheme.prefix + draw.counterText.trimmed() + scheme.suffix;
    draw.keptIn = scheme.keptIn;
    return draw;
}

ChargeSlipContext CurrentChargeSlipContext()
{
    // The values fill the struct by position, and four of the five are strings, so a swapped pair
    // would still compile.
    return {Prog.ClientCode, Prog.RisSetting14, Prog.CurrentSectionForm, Prog.CurrentRevenueID,
            Prog.CurrentRefNumSuffix};
}

// NextChargeSlipNumberIn does the same two writes from a draw, so a change here belongs there too.
void KeepDrawnChargeSlip(const ChargeSlipScheme &scheme, const QString &counterText, const QString &slip)
{
    Prog.ChargeSlipNumber = counterText;
    if (scheme.keptIn) Prog.*scheme.keptIn = slip;
}

} // namespace common

namespace StoredProcs {

QString NextChargeSlipNumber(bool isInPatient)
{
    return NextChargeSlipNumberIn(common::CurrentChargeSlipContext(), isInPatient);
}

QString NextChargeSlipNumberIn(const common::ChargeSlipContext &context, bool isInPatient)
{
    const common::ChargeSlipDraw draw = common::DrawChargeSlip(common::Db(), context, isInPatient);
    // Returning before the writes leaves the previous number in Prog as it was.
    if (draw.number.isEmpty()) return {};
    Prog.ChargeSlipNumber = draw.counterText;
    if (draw.keptIn) Prog.*draw.keptIn = draw.number;
    return draw.number;
}

QString RequireChargeSlipNumber(bool isInPatient)
{
    return RequireChargeSlipNumberIn(common::CurrentChargeSlipContext(), isInPatient);
}

QString RequireChargeSlipNumberIn(const common::ChargeSlipContext &context, bool isInPatient)
{
    const QString number = NextChargeSlipNumberIn(context, isInPatient);
    if (number.isEmpty())
        throw platform::DbError(
            50001, QStringLiteral("No charge-slip number could be drawn for section %1. Nothing was saved.")
                       .arg(context.CurrentRevenueID));
    return number;
}

void ClearChargeSlipNumbers()
{
    // Sections without a slot hold a null member pointer, which must not be dereferenced.
    for (const common::SectionKind &kind : common::SectionCatalog())
        if (kind.SlipSlot) (Prog.*kind.SlipSlot).clear();
}

} // namespace StoredProcs

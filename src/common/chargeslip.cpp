#include "common/chargeslip.h"

#include "common/section_catalog.h"
#include "common/session.h"
#include "common/state.h"
#include "common/statements.h"

using common::Prog;
namespace sql = common::statements;

namespace common {

ChargeSlipDraw DrawChargeSlip(platform::Connection &db, const ChargeSlipContext &ctx, bool isInPatient)
{
    // The server reads and advances the counter in one step (its stand-in
    // procedure), so no other workstation can draw between the two.
    QString scheme = QStringLiteral("OTHER");
    QString prefix = QStringLiteral("C");
    QString suffix = ctx.CurrentRefNumSuffix;
    QString SharedValues::*keptIn = nullptr;
    bool missingRowGivesEmpty = true;
    if (ctx.ClientCode == QLatin1String("PENKO")) {
        // The site's own set-up table; its numbers are kept where the CT
        // section keeps its own.
        scheme = QStringLiteral("SETUP");
        prefix = ctx.CurrentRevenueID;
        suffix.clear();
        keptIn = SectionKindOfForm(QStringLiteral("CTSCAN")).SlipSlot;
        missingRowGivesEmpty = false;
    } else if (ctx.RisSetting14) {
        scheme = QStringLiteral("REVENUE");
    } else if (const SectionKind &kind = SectionKindOfForm(ctx.CurrentSectionForm); kind.SlipSlot) {
        scheme = kind.Form;
        suffix = kind.SlipLetter;
        keptIn = kind.SlipSlot;
        missingRowGivesEmpty = kind.MissingCounterGivesEmpty;
    }

    ChargeSlipDraw draw;
    const QString statement = sql::DrawChargeSlip(scheme, ctx.CurrentRevenueID, isInPatient);
    platform::Recordset rs = db.Execute(statement);
    if (rs.Eof()) {
        if (missingRowGivesEmpty) return draw;
        throw platform::DbError(
            3021,
            QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                           "Requested operation requires a current record."),
            statement);
    }
    draw.counterText = rs.Text(QStringLiteral("ChargeSlipNum"));
    if (draw.counterText.trimmed().isEmpty())
        throw platform::DbError(50001, QStringLiteral("The charge-slip counter holds no number."), statement);
    draw.number = prefix + draw.counterText.trimmed() + suffix;
    draw.keptIn = keptIn;
    return draw;
}

ChargeSlipContext CurrentChargeSlipContext()
{
    return {Prog.ClientCode, Prog.RisSetting14, Prog.CurrentSectionForm, Prog.CurrentRevenueID,
            Prog.CurrentRefNumSuffix};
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
    for (const common::SectionKind &kind : common::SectionCatalog())
        if (kind.SlipSlot) (Prog.*kind.SlipSlot).clear();
}

} // namespace StoredProcs

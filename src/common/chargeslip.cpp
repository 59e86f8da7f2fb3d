#include "common/chargeslip.h"

#include "common/session.h"
#include "common/state.h"


using common::Prog;
using platform::SqlLiteral;

namespace {

struct SectionScheme {
    const char *form;
    const char *letter;
    common::SlipSection keptIn;
    bool missingRowGivesEmpty;
};

// The seven section forms with a counter table of their own, in the order
// they are tested (the form compared exactly).
const SectionScheme sectionSchemes[] = {
    {"CTSCAN", "S", common::SlipSection::CTScan, false},
    {"XRAY", "X", common::SlipSection::XRay, false},
    {"ULTRA", "U", common::SlipSection::Ultrasound, false},
    {"MRI", "N", common::SlipSection::MRI, true},
    {"MAMMO", "M", common::SlipSection::Mammo, false},
    {"OBULTRA", "W", common::SlipSection::OBUltrasound, false},
    {"NUCLEAR", "K", common::SlipSection::Nuclear, false},
};

QString *slipVariable(common::SlipSection s)
{
    switch (s) {
    case common::SlipSection::XRay: return &Prog.SlipNumXRay;
    case common::SlipSection::CTScan: return &Prog.SlipNumCTScan;
    case common::SlipSection::Ultrasound: return &Prog.SlipNumUltrasound;
    case common::SlipSection::MRI: return &Prog.SlipNumMRI;
    case common::SlipSection::OBUltrasound: return &Prog.SlipNumOBUltrasound;
    case common::SlipSection::Mammo: return &Prog.SlipNumMammo;
    case common::SlipSection::Nuclear: return &Prog.SlipNumNuclear;
    case common::SlipSection::None: break;
    }
    return nullptr;
}

} // namespace

namespace common {

ChargeSlipDraw DrawChargeSlip(platform::Connection &db, const ChargeSlipContext &ctx, bool isInPatient)
{
    // The server reads and advances the counter in one step (its stand-in
    // procedure), so no other workstation can draw between the two.
    QString scheme = QStringLiteral("OTHER");
    QString prefix = QStringLiteral("C");
    QString suffix = ctx.CurrentRefNumSuffix;
    SlipSection keptIn = SlipSection::None;
    bool missingRowGivesEmpty = true;
    if (ctx.ClientCode == QLatin1String("PENKO")) {
        scheme = QStringLiteral("SETUP");
        prefix = ctx.CurrentRevenueID;
        suffix.clear();
        keptIn = SlipSection::CTScan;
        missingRowGivesEmpty = false;
    } else if (ctx.RisSetting14) {
        scheme = QStringLiteral("REVENUE");
    } else {
        for (const SectionScheme &s : sectionSchemes) {
            if (ctx.CurrentSectionForm != QLatin1String(s.form)) continue;
            scheme = QLatin1String(s.form);
            suffix = QLatin1String(s.letter);
            keptIn = s.keptIn;
            missingRowGivesEmpty = s.missingRowGivesEmpty;
            break;
        }
    }

    ChargeSlipDraw draw;
    draw.sqlText = QStringLiteral("RADIOLOGY..spRadio_DrawChargeSlip ") + SqlLiteral(scheme) + QStringLiteral(", ") +
                   SqlLiteral(ctx.CurrentRevenueID) + QStringLiteral(", ") +
                   SqlLiteral(isInPatient ? QStringLiteral("1") : QStringLiteral("0"));
    platform::Recordset rs = db.Execute(draw.sqlText);
    if (rs.Eof()) {
        if (missingRowGivesEmpty) return draw;
        throw platform::DbError(3021,
                                QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                               "Requested operation requires a current record."),
                                draw.sqlText);
    }
    draw.counterText = rs.Text(QStringLiteral("ChargeSlipNum"));
    if (draw.counterText.trimmed().isEmpty())
        throw platform::DbError(50001, QStringLiteral("The charge-slip counter holds no number."), draw.sqlText);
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
    const common::ChargeSlipDraw draw = common::DrawChargeSlip(common::Db(), common::CurrentChargeSlipContext(), isInPatient);
    if (!draw.sqlText.isEmpty()) Prog.SqlText = draw.sqlText;
    if (draw.number.isEmpty()) return {};
    Prog.ChargeSlipNumber = draw.counterText;
    if (QString *kept = slipVariable(draw.keptIn)) *kept = draw.number;
    return draw.number;
}

QString RequireChargeSlipNumber(bool isInPatient)
{
    const QString number = NextChargeSlipNumber(isInPatient);
    if (number.isEmpty())
        throw platform::DbError(50001,
                                QStringLiteral("No charge-slip number could be drawn for section %1. Nothing was saved.")
                                    .arg(Prog.CurrentRevenueID));
    return number;
}

void ClearChargeSlipNumbers()
{
    Prog.SlipNumXRay.clear();
    Prog.SlipNumCTScan.clear();
    Prog.SlipNumUltrasound.clear();
    Prog.SlipNumMRI.clear();
    Prog.SlipNumOBUltrasound.clear();
    Prog.SlipNumMammo.clear();
    Prog.SlipNumNuclear.clear();
}

} // namespace StoredProcs

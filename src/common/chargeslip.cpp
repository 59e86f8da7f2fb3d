#include "common/chargeslip.h"

#include "common/session.h"
#include "common/state.h"

#include <functional>
#include <optional>

using common::Prog;
using platform::SqlLiteral;

namespace {

struct Counter {
    QString lockSql;    // a write that takes the counter row before it is read
    QString selectSql;
    QString field;
    std::function<QString(const QString &next)> updateSql;
    bool missingRowGivesEmpty = false;
};

struct SectionTable {
    const char *form;
    const char *table;
    const char *column;
    const char *select;
    const char *field;
    const char *letter;
    common::SlipSection keptIn;
    bool missingRowGivesEmpty;
};

const SectionTable sectionTables[] = {
    {"CTSCAN", "RADIOLOGY..tbCTOpd", "CSlip", "SELECT CSlip ChargeSlipNum FROM RADIOLOGY..tbCTOpd", "ChargeSlipNum", "S",
     common::SlipSection::CTScan, false},
    {"XRAY", "RADIOLOGY..tbXROpd", "CSlip", "SELECT CSlip ChargeSlipNum FROM RADIOLOGY..tbXROpd", "ChargeSlipNum", "X",
     common::SlipSection::XRay, false},
    {"ULTRA", "RADIOLOGY..tbULOpd", "CSlip", "SELECT CSlip ChargeSlipNum FROM RADIOLOGY..tbULOpd", "ChargeSlipNum", "U",
     common::SlipSection::Ultrasound, false},
    {"MRI", "RADIOLOGY..tbmriopd", "CSlip", "SELECT CSlip FROM RADIOLOGY..tbmriopd", "CSlip", "N",
     common::SlipSection::MRI, true},
    {"MAMMO", "RADIOLOGY..tbMammoSlip", "RefNum", "select RefNum from RADIOLOGY..tbMammoSlip", "RefNum", "M",
     common::SlipSection::Mammo, false},
    {"OBULTRA", "RADIOLOGY..tbOBULOPD", "CSlip", "SELECT CSlip FROM RADIOLOGY..tbOBULOPD", "CSlip", "W",
     common::SlipSection::OBUltrasound, false},
    {"NUCLEAR", "RADIOLOGY..tbNucSlip", "ChargeSlip", "select ChargeSlip from RADIOLOGY..tbNucSlip", "chargeslip", "K",
     common::SlipSection::Nuclear, false},
};

// Reads and advances one counter; nothing when its row is missing and that is
// allowed.
std::optional<QString> drawCounter(platform::Connection &db, const Counter &c)
{
    const bool own = !db.InTransaction();
    if (own) db.BeginTrans();
    try {
        db.Execute(c.lockSql);
        platform::Recordset rs = db.Execute(c.selectSql);
        if (rs.Eof()) {
            if (own) db.RollbackTrans();
            if (c.missingRowGivesEmpty) return std::nullopt;
            throw platform::DbError(3021,
                                    QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                                   "deleted. Requested operation requires a current record."),
                                    c.selectSql);
        }
        const QString text = rs.Text(c.field);
        bool ok = false;
        const qlonglong value = text.trimmed().toLongLong(&ok);
        if (!ok)
            throw platform::DbError(50001, QStringLiteral("The charge-slip counter holds no number (\"%1\").").arg(text),
                                    c.selectSql);
        db.Execute(c.updateSql(QString::number(value + 1)));
        if (own) db.CommitTrans();
        return text;
    } catch (...) {
        if (own && db.InTransaction()) db.RollbackTrans();
        throw;
    }
}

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
    ChargeSlipDraw draw;
    const QString revenue = SqlLiteral(ctx.CurrentRevenueID);

    if (ctx.ClientCode == QLatin1String("PENKO")) {
        const QString column = isInPatient ? QStringLiteral("IPDSlip") : QStringLiteral("OPDSlip");
        Counter c;
        c.lockSql = QStringLiteral("UPDATE DUROVIDL_AREA..tbchargeslipsetup SET %1 = %1 WHERE Revenueid = ").arg(column) + revenue;
        c.selectSql = QStringLiteral("SELECT %1 ChargeSlipNum FROM DUROVIDL_AREA..tbchargeslipsetup where Revenueid =").arg(column) + revenue;
        c.field = QStringLiteral("ChargeSlipNum");
        c.updateSql = [&](const QString &next) {
            draw.sqlText = QStringLiteral("UPDATE DUROVIDL_AREA..tbchargeslipsetup SET %1 = ").arg(column) +
                           SqlLiteral(next) + QStringLiteral(" WHERE Revenueid = ") + revenue;
            return draw.sqlText;
        };
        const auto value = drawCounter(db, c);
        draw.counterText = *value;
        draw.number = ctx.CurrentRevenueID + value->trimmed();
        draw.keptIn = SlipSection::CTScan;
        return draw;
    }

    const auto revenueCounter = [&](bool nullCountsAsOne) {
        Counter c;
        c.lockSql = QStringLiteral("Update RADIOLOGY..tbradiologyrevenues set ChargeSlipNum = ChargeSlipNum where revenueid = ") + revenue;
        c.selectSql = nullCountsAsOne
                          ? QStringLiteral("SELECT ISNULL(ChargeSlipNum,1) AS ChargeSlipNum FROM RADIOLOGY..tbradiologyrevenues where RevenueID = ") + revenue
                          : QStringLiteral("SELECT ChargeSlipNum FROM RADIOLOGY..tbradiologyrevenues where RevenueID = ") + revenue;
        c.field = QStringLiteral("ChargeSlipNum");
        c.updateSql = [revenue](const QString &next) {
            return QStringLiteral("Update RADIOLOGY..tbradiologyrevenues set ChargeSlipNum =") + SqlLiteral(next) +
                   QStringLiteral(" where revenueid = ") + revenue;
        };
        c.missingRowGivesEmpty = true;
        draw.sqlText = c.selectSql;
        if (const auto value = drawCounter(db, c)) {
            draw.counterText = *value;
            draw.number = QStringLiteral("C") + value->trimmed() + ctx.CurrentRefNumSuffix;
        }
        return draw;
    };

    if (ctx.RisSetting14) return revenueCounter(true);

    for (const SectionTable &t : sectionTables) {
        if (ctx.CurrentSectionForm != QLatin1String(t.form)) continue;
        Counter c;
        c.lockSql = QStringLiteral("UPDATE %1 SET %2 = %2").arg(QLatin1String(t.table), QLatin1String(t.column));
        c.selectSql = QLatin1String(t.select);
        c.field = QLatin1String(t.field);
        // The table holds its one counter row.
        c.updateSql = [&t](const QString &next) {
            return QStringLiteral("UPDATE %1 SET %2 = ").arg(QLatin1String(t.table), QLatin1String(t.column)) +
                   SqlLiteral(next);
        };
        c.missingRowGivesEmpty = t.missingRowGivesEmpty;
        if (const auto value = drawCounter(db, c)) {
            draw.counterText = *value;
            draw.number = QStringLiteral("C") + value->trimmed() + QLatin1String(t.letter);
            draw.keptIn = t.keptIn;
        }
        return draw;
    }

    return revenueCounter(false);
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

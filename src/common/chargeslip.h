#pragma once
// Charge-slip numbers drawn from the counters in the database.
//
// The server reads and advances a counter in one step, so two workstations
// drawing at the same moment never get the same number.

#include "common/state.h"
#include "platform/database/database.h"

#include <QString>

namespace common {

// What decides the numbering scheme.
struct ChargeSlipContext {
    QString ClientCode;
    bool RisSetting14 = false;
    QString CurrentSectionForm;
    QString CurrentRevenueID;
    QString CurrentRefNumSuffix;
};

// The counter a section's charge slips are drawn from and how a slip is
// built from its number: prefix, number, suffix ("C" 7 "X").
struct ChargeSlipScheme {
    QString scheme;    // as spRadio_DrawChargeSlip names it
    QString revenueId; // the section's
    bool isInPatient = false;
    QString prefix, suffix;
    // The SlipNum… value the number is kept in (nullptr: none).
    QString SharedValues::*keptIn = nullptr;
    // No counter row gives no number (rather than an error).
    bool missingRowGivesEmpty = true;
};
ChargeSlipScheme ChargeSlipSchemeOf(const ChargeSlipContext &context, bool isInPatient);
// The values of a call that names the counter and the slip's form
// ('<scheme>', '<revenue>', '<1 | 0>', '<prefix>', '<suffix>').
QStringList ChargeSlipCallValues(const ChargeSlipScheme &scheme);

struct ChargeSlipDraw {
    QString number;      // "" when the counter row does not exist
    QString counterText; // the counter value issued, as stored
    // The SlipNum… value the number is kept in (nullptr: none).
    QString SharedValues::*keptIn = nullptr;
};

// Draws one number on `db` (inside the caller's transaction when one is
// open). Raises platform::DbError when the counter table has no row (section
// tables other than MRI, the site set-up table) or holds a counter that is no
// whole number; the counter is then unchanged.
ChargeSlipDraw DrawChargeSlip(platform::Connection &db, const ChargeSlipContext &context, bool isInPatient);

ChargeSlipContext CurrentChargeSlipContext();

// Keeps the traces of a number drawn that the other windows read: the
// counter's text in ChargeSlipNumber, the slip in its SlipNum… value.
void KeepDrawnChargeSlip(const ChargeSlipScheme &scheme, const QString &counterText, const QString &slip);

} // namespace common

namespace StoredProcs {
// Draws the next number for the current section and keeps the traces the
// other windows read (ChargeSlipNumber, SlipNum…). "" when the section's
// counter row does not exist.
QString NextChargeSlipNumber(bool isInPatient);
// As NextChargeSlipNumber, for the section `context` was taken in.
QString NextChargeSlipNumberIn(const common::ChargeSlipContext &context, bool isInPatient);
// As NextChargeSlipNumber, for a save: raises platform::DbError (50001) when
// no number could be drawn, so that nothing is saved without one.
QString RequireChargeSlipNumber(bool isInPatient);
QString RequireChargeSlipNumberIn(const common::ChargeSlipContext &context, bool isInPatient);
void ClearChargeSlipNumbers();
} // namespace StoredProcs

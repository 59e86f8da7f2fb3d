/*
 * Fills the rule sets by which one entry engine serves the in-patient window, the out-patient
 * window and the cash assessment. Each builder returns a fresh value, and a field it does not set
 * keeps the header's default. That is how the assessment's switches, from messageTitle on, stay
 * off for the two request windows.
 */
#include "requests/entry_rules.h"

namespace requests {

EntryRules InPatientEntryRules()
{
    EntryRules r;
    r.kind = common::RequestKind::InPatient;
    r.duplicateClearsQuantity = false;
    r.doctorLinePrefix = QStringLiteral("DR. ");
    r.engineWritesQuantity = true;
    r.zeroQuantityBecomesOne = true;
    r.checksClearance = true;
    r.checksCashBasis = true;
    r.showsFreeItemCounter = false;
    r.refusesQuantityOverStock = false;
    r.saysSupplyNotFound = false;
    return r;
}

EntryRules OutPatientEntryRules()
{
    EntryRules r;
    r.kind = common::RequestKind::OutPatient;
    r.duplicateClearsQuantity = true;
    r.doctorLinePrefix = QStringLiteral("PROF. FEE: DR. ");
    r.engineWritesQuantity = false;
    r.zeroQuantityBecomesOne = false;
    r.checksClearance = false;
    r.checksCashBasis = false;
    r.showsFreeItemCounter = true;
    r.refusesQuantityOverStock = true;
    r.saysSupplyNotFound = true;
    return r;
}

EntryRules AssessmentEntryRules()
{
    EntryRules r;
    // The assessment shares the out-patient kind, so EntryRulesOf never gives this set for it: a
    // caller that wants it must call this function itself.
    r.kind = common::RequestKind::OutPatient;
    r.duplicateClearsQuantity = false;
    r.doctorLinePrefix = QStringLiteral("PROF. FEE: DR. ");
    r.engineWritesQuantity = true;
    r.zeroQuantityBecomesOne = false;
    r.checksClearance = false;
    r.checksCashBasis = false;
    r.showsFreeItemCounter = false;
    r.refusesQuantityOverStock = true;
    r.saysSupplyNotFound = false;
    r.messageTitle = QStringLiteral("Radiology");
    r.saysInvalidReader = true;
    r.duplicateWarns = true;
    r.arrowsMoveLines = true;
    r.departmentRestartsLine = true;
    r.noStockEmptiesLine = true;
    r.priceEnterSetsQuantity = true;
    r.opensPriceOfOpenRate = true;
    r.leavingConfirms = true;
    r.refusesQuantityOutOfRange = true;
    return r;
}

const EntryRules &EntryRulesOf(common::RequestKind kind)
{
    // Both sets are built once, on the first call, and the references stay good for the run. A
    // kind other than InPatient gets the out-patient set.
    static const EntryRules in = InPatientEntryRules();
    static const EntryRules out = OutPatientEntryRules();
    return kind == common::RequestKind::InPatient ? in : out;
}

} // namespace requests

#pragma once
// Which look-up prices a code: the current section's form chooses the list
// of the code search, the row's department whether the section's own list
// is searched or its other-revenue list, and the look-up's rule chain.
//
//   form        own list   classification      rule order (in-patient)
//   CTSCAN      14         the exam's, "A"      CT order: the HMO fixed rate before the site's ER rate
//   XRAY        29         the exam's, "A"      standard
//   ULTRA       27         the exam's, "A"      standard (out-patient prices stay editable)
//   NUCLEAR     20         always "A"           standard
//   any other   21         always "A"           standard, room rates from the other-revenue master
//
// The other-revenue look-up (list 21 of the row's department, no
// classification) takes the code instead when the row's department is not
// the section's: for the four forms with a master of their own, another
// code than the one section the master serves; for any other form, another
// code than the current section's. The in-patient look-up sends a code away
// only while the sections are kept apart; the out-patient one whenever the
// department differs.

#include "common/request_grid.h"

#include <QString>

namespace pricing {

inline constexpr int OtherRevenueList = 21;

struct LookUp {
    enum Kind {
        OwnList,      // the section's own list of the four forms
        OtherSection, // a section of any other form: list 21 of the row's department
        OtherRevenue, // the code sent away: list 21 of the row's department
    } kind = OwnList;
    int list = OtherRevenueList;
    // The classification the line shows: the exam's (or "A" when it has
    // none), always "A", or none.
    enum Classification { ExamsOwn, AlwaysA, None } classification = None;
    bool ctRuleOrder = false;   // in-patient CT: HMO fixed rate before the site's ER rate
    bool editablePrice = false; // out-patient ultrasound: the clerk may change the price
};

// `unified`: the in-patient look-up keeps a code in the section while all
// sections share one request.
LookUp ChooseLookUp(common::RequestKind kind, const QString &sectionForm, const QString &rowRevenueId,
                    const QString &currentRevenueId, bool unified);

} // namespace pricing

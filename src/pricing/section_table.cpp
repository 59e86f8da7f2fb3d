/*
 * Decides which list prices a code, from the section's form and the row's department. ChooseLookUp
 * first searches a small table of forms that have their own list, and any other form falls through
 * to the general rule below it.
 */
#include "pricing/section_table.h"

#include "common/section_catalog.h"

namespace pricing {

namespace {

struct FormRow {
    const char *form;
    int list;
    LookUp::Classification classification;
    bool ctRuleOrder;
    bool editablePrice;
};

const FormRow kForms[] = {
    {"CTSCAN", 14, LookUp::ExamsOwn, true, false},
    {"XRAY", 29, LookUp::ExamsOwn, false, false},
    {"ULTRA", 27, LookUp::ExamsOwn, false, true},
    {"NUCLEAR", 20, LookUp::AlwaysA, false, false},
};

// The one section code a master of its own serves ("XR" for the X-ray
// master).
QString ownSection(const QString &sectionForm)
{
    const common::SectionKind &kind = common::SectionKindOfForm(sectionForm);
    return kind.Exams.Section;
}

} // namespace

LookUp ChooseLookUp(common::RequestKind kind, const QString &sectionForm, const QString &rowRevenueId,
                    const QString &currentRevenueId, bool unified)
{
    // Out-patients never get this exception, even with the sections unified.
    const bool keptInSection = kind == common::RequestKind::InPatient && unified;
    LookUp choice;
    for (const FormRow &row : kForms) {
        if (sectionForm != QLatin1String(row.form)) continue;
        // Set before the department is compared, so it holds for the other-revenue look-up too.
        choice.editablePrice = row.editablePrice;
        if (rowRevenueId == ownSection(sectionForm) || keptInSection) {
            choice.kind = LookUp::OwnList;
            choice.list = row.list;
            choice.classification = row.classification;
            choice.ctRuleOrder = row.ctRuleOrder;
        } else {
            // The list and classification keep their defaults, 21 and None. An XRAY form with a
            // row of another department, sections apart, ends here instead of at list 29.
            choice.kind = LookUp::OtherRevenue;
        }
        return choice;
    }
    if (rowRevenueId == currentRevenueId || keptInSection) {
        choice.kind = LookUp::OtherSection;
        choice.classification = LookUp::AlwaysA;
    } else {
        choice.kind = LookUp::OtherRevenue;
    }
    return choice;
}

} // namespace pricing

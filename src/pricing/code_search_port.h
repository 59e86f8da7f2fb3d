#pragma once
// The code-search component as exam pricing uses it: an exam (or other
// revenue) of a section's list with its rates per rate class, and the
// company list.

#include "pricing/answer.h"

#include <QString>

#include <array>
#include <optional>

namespace pricing {

// Rate classes "A" to "O".
inline constexpr int RateClasses = 15;

struct ExamRecord {
    QString ResultCode, Name, Classification;
    std::array<double, RateClasses> Rate{}; // RateA .. RateO
    QString FixRate;                        // "N": the clerk may type the price

    // The rate of a class letter; 0 for a letter outside "A" to "O".
    double RateOf(const QString &rateClass) const;
};

struct CompanyRecord {
    QString ResultCode, CompanyName;
};

class CodeSearchPort {
public:
    virtual ~CodeSearchPort() = default;
    // Looks the criteria up in a list of the component (the list decides the
    // section; `otherSectionId` names the section of the other-revenue
    // list); the component shows its own pick list. Nothing when no exam was
    // found or picked; a failed answer when the search itself failed.
    virtual Answer<std::optional<ExamRecord>> Search(const QString &criteria, int list,
                                                     const QString &otherSectionId) = 0;
    // Raises when the search fails.
    virtual std::optional<CompanyRecord> SearchCompany(const QString &criteria) = 0;
    // Whether the user closed the last list without a pick.
    virtual bool Cancelled() const = 0;
};

// Over the program's code-search component.
CodeSearchPort &ProgramCodeSearch();

} // namespace pricing

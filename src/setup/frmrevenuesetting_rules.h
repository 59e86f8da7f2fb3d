#pragma once
// The rules of the section master apart from its window: which required
// box is empty, whether a revenue code is already a section, and the save of
// a section with its revenue code's department code.

#include <QString>
#include <QStringList>

#include <optional>

namespace setup {

struct SectionEntry {
    QString typeId, description, revenueId, form, deptId, sectionName, suffix;
    bool active = true, common = false;
    QString locationId;
};

// The first of Description, RevenueID, Form and Suffix (0 to 3) that is
// empty or blank; none when all four hold text.
std::optional<int> FirstMissingSectionField(const SectionEntry &entry);

// Whether the trimmed revenue code equals one of the listed ones, exactly
// (letter case counts).
bool IsRevenueListed(const QStringList &listedRevenueIds, const QString &revenueId);

// Saves the section, the revenue code, form and suffix in capitals, and when
// `stampDepartmentCode` sets the revenue code's department code to the
// code itself: both or neither. Raises platform::DbError.
void SaveSection(const SectionEntry &entry, bool stampDepartmentCode);

} // namespace setup

#pragma once
// Look-ups of one value from a master, the stock tables or a patient's account.

#include <QString>
#include <QVariant>

#include <functional>

namespace ModFunc {
// The civil status's name, "Unknown" when the code is not in the master.
QString GetCivilStatus(const QString &code);
// The equipment of an interpretation (instrument) code in a section, "" when none.
QString GetInterpretationEquipment(const QString &code, const QString &sectionCode);
bool IsSectionHItem(const QString &itemCode);
// The patient's film-folder number in the current section, "" when none.
QString SearchFileNumber(const QString &hospNum);
// The group of the active section that a supply or medicine revenue code's
// department belongs to; 0 (after a message) when there is none.
int GetSupplyMedsRevType(const QString &revenueId);
bool GetInventorySwitch89();
// Asks the drug component for the item; False on any failure.
bool SearchDrugItem(const QVariant &itemCode, int kind, QString &admissionNumber);
} // namespace ModFunc

namespace StoredProcs {
// Leaves the quantity on hand in common::Prog.ItemOnHand (0 when none).
void GetItemOnHand(const QString &itemId, const QString &locationId);
QString SearchAccountText(const QString &idNum);
QString SearchAccountNumber(const QString &idNum);
QString SearchAccountCompany(const QString &idNum);
inline QString ReturnEmptyText(const QString &)
{
    return {};
}
inline QString ReturnEmptyText2(const QString &)
{
    return {};
}
inline void EmptyProcedure() {}
} // namespace StoredProcs

namespace common {
// The drug component's search: item number, kind, and the admission number
// (null when inventory switch 89 is off, as the component is then called with
// two arguments). Installed when the component is created at start-up.
using DrugSearch = std::function<bool(long itemNumber, int kind, QString *admissionNumber)>;
void SetDrugSearch(DrugSearch search);
} // namespace common

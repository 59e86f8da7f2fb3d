#pragma once
// What the patient ledger prints: the statement of account by department
// (positional values, two subreports, a modal viewer) and the department's
// ledger (named values, a viewer that stays after the ledger window closed).

#include "cashier/ledger_patient.h"

#include <QMap>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

namespace platform {
class Report;
class ReportWindow;
} // namespace platform

namespace cashier {

inline constexpr const char *StatementOfAccountReport = "StatementOfAccountPatientsLedgerByDepartment.rpt";
inline constexpr const char *RadioLedgerReport = "RadioLedger.rpt";

// The statement's seventeen values: the stay number as typed, the account
// number, the hospital address, the header's name, address, company,
// hospital number, dates, room and rate, times, the user's name, two empty
// texts and the current section.
QVariantList StatementOfAccountValues(const PatientHeader &header, const QString &idNum);
// The ledger's values by parameter name (upper case); a self-paying patient
// (company = hospital number) is "PERSONAL".
QMap<QString, QVariant> RadioLedgerValues(const PatientHeader &header, const QString &idNum);

// Prints the statement of account of the stay in a modal viewer.
void PrintStatementOfAccount(const QString &hospNum, const QString &idNum);

// The ledger laid out in its viewer, not yet shown.
struct PreparedLedger {
    std::unique_ptr<platform::Report> report;
    std::unique_ptr<platform::ReportWindow> window;
    ~PreparedLedger();
    PreparedLedger();
    PreparedLedger(PreparedLedger &&) noexcept;
    PreparedLedger &operator=(PreparedLedger &&) noexcept;
    // Shows the viewer; it keeps the report until the user closes it.
    void Show();
};
// Prepares the user's ledger lines of the stay in the current section on
// the server and lays the ledger out. A report file that cannot be opened
// is named to the user and nothing is prepared (false).
bool PrepareRadioLedger(const QString &hospNum, const QString &idNum, PreparedLedger &prepared);

} // namespace cashier

// The company funds' statements: each procedure's values in the order it
// takes them, quoted, separated by a comma without blanks.
#include "cashier/statements.h"

#include "platform/database/database.h"

#include <stdexcept>

using platform::SqlLiterals;

namespace cashier::sql {

QString FundAllocation(const QString &hospNum, const QString &revenueId)
{
    return QStringLiteral("BILLING..sp_PDAF_GetAllocation ") + SqlLiterals({hospNum, revenueId});
}

// Needs the registration number as well as the patient, unlike FundAllocation, which looks by
// patient and department alone.
QString FundRegisteredAccount(const QString &hospNum, const QString &idNum, const QString &deptId)
{
    return QStringLiteral("BILLING..sp_PDAF_GetAllocation_RegAccount ") +
           SqlLiterals({hospNum, idNum, deptId});
}

QString SaveCompanyPayment(const QStringList &values)
{
    // The procedure takes its values by position, so a missing one would move every later value
    // into the wrong place. Nine values throw "SaveCompanyPayment takes 10 values, not 9" before
    // any statement is built.
    if (values.size() != 10)
        throw std::logic_error("SaveCompanyPayment takes 10 values, not " + std::to_string(values.size()));
    return QStringLiteral("BILLING..sp_PARS_SaveCompanyPayment ") + SqlLiterals(values);
}

QString UpdateFundRegistration(const QString &hospNum, const QString &idNum)
{
    return QStringLiteral("BILLING..SP_PDAF_UpdateOPDRegistration ") + SqlLiterals({hospNum, idNum});
}

QString FundBalance(const QString &hospNum, const QString &deptId)
{
    return QStringLiteral("BILLING..sp_PDAF_GetBalance ") + SqlLiterals({hospNum, deptId});
}

// Looks up by registration number, where FundBalance takes the hospital number; both are plain
// strings, so the compiler won't notice a mix-up.
QString FundRemainingBill(const QString &idNum, const QString &deptId)
{
    return QStringLiteral("BILLING..sp_PDAF_GetRemBill ") + SqlLiterals({idNum, deptId});
}

} // namespace cashier::sql

// Every fn_ function of the server that the program calls, with its
// parameters as the server declares them and, for a table-valued function,
// the columns of its rows. A function a new window needs is one entry here
// and its body in the subsystem's procs file.
#include "server/procs/functions.h"

#include "server/procs/all.h"

#include <variant>

namespace server {

namespace {

struct ServerFunction {
    const char *name;
    QStringList parameters;
    std::variant<ScalarFunction, TableFunction> body;
    QStringList columns; // a table-valued function's result columns
};

} // namespace

void registerServerFunctions(ProcedureRegistry &registry)
{
    using namespace functions;
    const ServerFunction all[] = {
        {"RADIOLOGY.dbo.fn_GetDoctorsName", {"@DoctorID varchar(10)"}, ScalarFunction(doctorsName), {}},
        {"PASSWORD.dbo.fn_GetEmployeeName", {"@EmployeeID varchar(10)"}, ScalarFunction(employeeName), {}},
        {"RADIOLOGY.dbo.fn_GetEmployeeName", {"@EmployeeID varchar(10)"}, ScalarFunction(employeeName), {}},
        {"RADIOLOGY.dbo.fn_RadIsHMObyClass", {"@IDNum varchar(15)"}, ScalarFunction(isHmoByClass), {}},
        {"RADIOLOGY.dbo.fn_Radio_CheckIfSpecialHMO", {"@IDNum varchar(15)"}, ScalarFunction(specialHmo), {}},
        {"RADIOLOGY.dbo.fn_CheckIfERPatient", {"@IDNum varchar(15)"}, ScalarFunction(isErPatient), {}},
        {"RADIOLOGY.dbo.fn_LabCanCancelBilled", {"@IDNum varchar(15)"}, ScalarFunction(canCancelBilled), {}},
        {"RADIOLOGY.dbo.fn_RadChargeNet",
         {"@DrCr varchar(1)", "@Amount money"},
         ScalarFunction(chargeNet),
         {}},
        {"RADIOLOGY.dbo.fn_RadZoneMinutes",
         {"@From datetime", "@To datetime"},
         ScalarFunction(zoneMinutes),
         {}},
        {"RADIOLOGY.dbo.fn_RadStayPayments",
         {"@IDNum varchar(15)", "@RevenueID varchar(10)"},
         TableFunction(stayPayments),
         {"TransDate", "RefNum", "RevenueID", "ItemID", "Description", "Debit", "Credit", "Kind"}},
        {"LABORATORY.dbo.fn_LabComputeAge",
         {"@BirthDate datetime", "@OnDate datetime"},
         ScalarFunction(labComputeAge),
         {}},
        {"LABORATORY.dbo.fn_LabSplit",
         {"@strText varchar(8000)", "@strSeparator varchar(10)"},
         TableFunction(labSplit),
         {"code", "strName"}},
        {"LABORATORY.dbo.fn_LabComputeAge",
         {"@BirthDate varchar(30)", "@OnDate varchar(30)"},
         ScalarFunction(labComputeAge),
         {}},
    };
    for (const ServerFunction &f : all) {
        const QString name = QString::fromLatin1(f.name);
        if (const auto *scalar = std::get_if<ScalarFunction>(&f.body))
            registry.addFunction(name, f.parameters, *scalar);
        else
            registry.addTableFunction(name, f.parameters, f.columns, std::get<TableFunction>(f.body));
    }
}

} // namespace server

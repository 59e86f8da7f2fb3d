/*
 * Puts a doctor into the grid's current line, either beside an exam or as a fee line of its own.
 * The two setters share setDoctor and differ only in the columns they pass. Cells are written only
 * once the look-up has succeeded, so a refused code leaves the line as it was.
 */
#include "requests/doctor_lines.h"

#include "requests/entry_rules.h"
#include "requests/request_session.h"

#include "lookups/clsradiologist.h"
#include "lookups/codesearch_component.h"

namespace requests {

namespace {

const QString NoDoctor = QStringLiteral("0");

// A doctor's three cells of the current line: code, name, fee.
bool setDoctor(EntryContext &context, const QString &code, int codeCol, int nameCol, int feeCol)
{
    common::GridCells &grid = context.session.Grid();
    const int row = grid.Row();
    // Handled before the look-up: the engine fills empty doctor cells with "0", and Enter on one
    // must pass without a search. The engine then passes the fee cell by.
    if (code == NoDoctor) {
        grid.SetText(row, codeCol, NoDoctor);
        grid.SetText(row, nameCol, QString());
        grid.SetText(row, feeCol, NoDoctor);
        return true;
    }
    clsRadiologist doctor;
    if (!doctor.Validate(code)) return false;
    grid.SetText(row, codeCol, doctor.DoctorID);
    grid.SetText(row, nameCol,
                 QStringLiteral("DR. ") + doctor.LastName + QStringLiteral(", ") + doctor.FirstName);
    // The fee stays as pricing wrote it or the clerk typed it.
    return true;
}

} // namespace

bool SetReaderFromRadiologist(EntryContext &context, const QString &code)
{
    const common::GridColumns &c = context.session.Cols();
    return setDoctor(context, code, c.reader, c.readerName, c.readerFee);
}

bool SetPFDoctorFromRadiologist(EntryContext &context, const QString &code)
{
    const common::GridColumns &c = context.session.Cols();
    return setDoctor(context, code, c.pf, c.pfName, c.pfFee);
}

bool AddProfessionalFeeLine(EntryContext &context, const QString &code)
{
    Sollen::clsCodeSearch &search = lookups::CodeSearchComponent();
    search.SearchMode = true;
    if (!search.SearchListing(code, 1)) return false;
    const Sollen::DoctorFound &doctor = search.DoctorRecord();
    common::GridCells &grid = context.session.Grid();
    const common::GridColumns &c = context.session.Cols();
    const int row = grid.Row();
    grid.SetText(row, c.code, doctor.ResultCode);
    grid.SetText(row, c.exam,
                 context.rules.doctorLinePrefix + doctor.LastName + QStringLiteral(", ") + doctor.FirstName);
    grid.SetText(row, c.quantity, QStringLiteral("1"));
    // Emptied so that no price from the line's earlier content stays as the fee.
    grid.SetText(row, c.price, QString());
    grid.SetText(row, c.amount, QString());
    // Without "Y" the engine would pass the amount cell by.
    grid.SetText(row, c.canEdit, QStringLiteral("Y"));
    return true;
}

bool IsDoctorDepartment(const QString &department)
{
    // The match is exact, so a code with blanks around it is not a doctor department.
    return department == QLatin1String("RD") || department == QLatin1String("MD") ||
           department == QLatin1String("SN") || department == QLatin1String("RS");
}

} // namespace requests

/*
 * Turns what the assessment window holds into plain values that can be worked on without it.
 * ChoosePatientSearch picks one question for the patient look-up, taking the first usable of three
 * boxes, with the category from PatientCategory. ReadLines copies the grid into the lines that the
 * save later checks and writes, and ReadDefaultFilm reads an exam's film from the database.
 * Nothing here keeps state or writes anything.
 */
#include "assessment/assess_entry_rules.h"

#include "assessment/statements.h"

#include "common/request_grid.h"
#include "common/session.h"
#include "platform/vb/vb.h"

namespace assessment {

namespace vb = platform::vb;

int PatientCategory(PatientType type)
{
    switch (type) {
    case PatientType::WalkIn:
        return 1;
    case PatientType::Confined:
        return 3;
    case PatientType::OutPatient:
        break;
    }
    // Out-patients arrive here through the break, and so would a value outside the enumeration; 4
    // is also the default category of PatientSearch.
    return 4;
}

bool IsDoctorLine(const AssessmentLine &line)
{
    // The comparison is exact: "rd" or "RD" with a trailing blank is not a doctor's line.
    const QString d = line.department;
    return d == QLatin1String("RD") || d == QLatin1String("MD") || d == QLatin1String("SN") ||
           d == QLatin1String("RS");
}

PatientSearch ChoosePatientSearch(PatientType type, const QString &hospNum, const QString &idNum,
                                  const QString &surname)
{
    PatientSearch s;
    s.category = PatientCategory(type);
    if (type == PatientType::WalkIn && !hospNum.isEmpty()) {
        s.text = hospNum;
        s.field = 2;
        return s;
    }
    // Also reached by a walk-in without a hospital number. An ID of one character, such as "7",
    // falls through to the surname box just as "CASH" does.
    if (idNum != QLatin1String("CASH") && idNum.size() >= 2) {
        s.text = idNum;
        s.field = 2;
        return s;
    }
    s.text = surname;
    // "1042" and "1042B" are searched as numbers (field 2), "Santos" as a last name (field 3).
    // Only the numeric test trims; the text itself is passed on as typed.
    const bool number = vb::IsNumeric(surname.trimmed()) || surname.endsWith(QLatin1Char('B')) ||
                        surname.startsWith(QLatin1Char('T'));
    s.field = number ? 2 : 3;
    return s;
}

std::optional<DefaultFilm> ReadDefaultFilm(const QString &examCode, const QString &section)
{
    platform::Recordset rs = common::Open(sql::DefaultFilm(examCode, section));
    if (rs.Eof()) return std::nullopt;
    return DefaultFilm{rs.Text(QStringLiteral("RevenueID")), rs.Text(QStringLiteral("FilmCode"))};
}

std::vector<AssessmentLine> ReadLines(const common::GridCells &grid, const common::GridColumns &c)
{
    std::vector<AssessmentLine> lines;
    // Starts at 1 because row 0 is not an entry line. Blank rows are kept, and l.row holds the
    // grid row so that a refusal can lead back to its cell.
    for (int row = 1; row < grid.Rows(); ++row) {
        AssessmentLine l;
        l.row = row;
        l.department = grid.Text(row, c.department);
        l.code = grid.Text(row, c.code);
        l.particular = grid.Text(row, c.exam);
        l.price = grid.Text(row, c.price);
        l.quantity = grid.Text(row, c.quantity);
        l.amount = grid.Text(row, c.amount);
        l.regularPrice = grid.Text(row, c.regular);
        l.portablePrice = grid.Text(row, c.portable);
        l.classification = grid.Text(row, c.classification);
        l.fixedPrice = grid.Text(row, c.canEdit);
        l.location = grid.Text(row, c.location);
        // Reads seven neighbouring columns from film1 on, so the film columns must stay side by
        // side and in order.
        for (int f = 0; f < 7; ++f)
            l.films << grid.Text(row, c.film1 + f);
        l.limitMarkUp = grid.Text(row, c.limit);
        l.beyondMarkUp = grid.Text(row, c.beyond);
        l.companyMarkUp = grid.Text(row, c.company);
        l.statMarkUp = grid.Text(row, c.stat);
        l.erMarkUp = grid.Text(row, c.er);
        l.holidayMarkUp = grid.Text(row, c.holiday);
        l.readerId = grid.Text(row, c.reader);
        l.readerName = grid.Text(row, c.readerName);
        l.readerFee = grid.Text(row, c.readerFee);
        lines.push_back(l);
    }
    return lines;
}

} // namespace assessment

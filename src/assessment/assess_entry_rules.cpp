#include "assessment/assess_entry_rules.h"

#include "assessment/statements.h"

#include "common/classification.h"
#include "common/request_grid.h"
#include "common/session.h"
#include "common/state.h"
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
    return 4;
}

bool IsDoctorLine(const AssessmentLine &line)
{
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
    if (idNum != QLatin1String("CASH") && idNum.size() >= 2) {
        s.text = idNum;
        s.field = 2;
        return s;
    }
    s.text = surname;
    const bool number = vb::IsNumeric(surname.trimmed()) || surname.endsWith(QLatin1Char('B')) ||
                        surname.startsWith(QLatin1Char('T'));
    s.field = number ? 2 : 3;
    return s;
}

QString ReaderFeeColumn(const QString &roomClass, bool erPatient)
{
    if (roomClass.size() == 1 && roomClass >= QLatin1String("A") && roomClass <= QLatin1String("I"))
        return QStringLiteral("ReaderFee") + roomClass;
    return erPatient ? QStringLiteral("ReaderFeeI") : QStringLiteral("ReaderFeeA");
}

double GetReaderFee(const QString &section, const QString &examCode, const QString &roomClass,
                    const QString &idNum)
{
    const bool onlyToG = common::Prog.ClientCode == QLatin1String("FUSK");
    platform::Recordset rs = common::Open(sql::ReaderFees(section, examCode, onlyToG));
    if (rs.Eof()) return 0;
    const bool classOfItsOwn =
        roomClass.size() == 1 && roomClass >= QLatin1String("A") && roomClass <= QLatin1String("I");
    const QString column = ReaderFeeColumn(roomClass, !classOfItsOwn && StoredProcs::IsERPatient(idNum));
    // A column the statement does not read (H and I at FUSK) gives no fee.
    const QString fee = rs.FieldIndex(column) >= 0 ? rs.Text(column) : QString();
    return vb::Val(fee);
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

/*
 * Holds the late-charge window's fixed settings and the small rules for reading its patient header
 * and grid. The functions share no changing state: the room class lookups use the connection the
 * caller passes in, and the others work on their arguments alone. Lookups that find nothing answer
 * with an empty string, so callers must be ready for a blank room class.
 */
#include "receivables/receivable_header.h"

#include "receivables/statements.h"

#include "common/request_grid.h"
#include "platform/database/database.h"

namespace receivables {

const requests::RequestWindowTraits &ReceivableTraits()
{
    // Built once, on the first call, and kept for the life of the program, so callers may hold on
    // to the reference.
    static const requests::RequestWindowTraits t = [] {
        requests::RequestWindowTraits r;
        r.kind = common::RequestKind::OutPatient;
        r.title = QStringLiteral("Receivable Request Entry");
        r.moduleMode = QStringLiteral("OUTPATIENT");
        r.openRemark = QStringLiteral("Open Out-Patient Request Entry Form; ");
        r.exitRemark = QStringLiteral("Exit Receivable Request Entry Form; ");
        r.suppliesTop = 1110;
        return r;
    }();
    return t;
}

bool IsAdmissionNumber(const QString &number)
{
    // Only the last character counts and nothing is trimmed: "12345" passes, while "12345A",
    // "12345 " and an empty text do not.
    return !number.isEmpty() && number.back().isDigit();
}

QString RoomClassOfRoom(platform::Connection &db, const QString &roomId)
{
    platform::Recordset rs = db.Execute(sql::RoomRecord(roomId));
    if (!rs.IsOpen() || rs.Eof()) return QString();
    return rs.Text(QStringLiteral("RoomClassID"));
}

QString RoomClassOfOutPatient(platform::Connection &db, const QString &idNum)
{
    platform::Recordset rs = db.Execute(sql::OutPatientAccount(idNum));
    if (!rs.IsOpen() || rs.Eof()) return QString();
    // "A" when the account number equals the hospital number, otherwise "H".
    return rs.Text(QStringLiteral("AccountNum")) == rs.Text(QStringLiteral("HospNum")) ? QStringLiteral("A")
                                                                                       : QStringLiteral("H");
}

int CivilOptionIndex(const QString &civilStatus)
{
    const QString t = civilStatus.trimmed();
    // The size is tested first so that at(0) is safe to read. " 2 " gives 2, while "6", "12" and a
    // blank give -1, which callers must check before using it as an index.
    if (t.size() == 1 && t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('5'))
        return t.at(0).digitValue();
    return -1;
}

QString AccountText(const QString &accountNum, const QString &company)
{
    return accountNum + QStringLiteral(" ") + company;
}

std::vector<QStringList> CodedLines(const common::GridCells &grid, const common::GridColumns &cols)
{
    std::vector<QStringList> lines;
    for (int row = 1; row < grid.Rows(); ++row) {
        // Lines without a code are dropped, so positions in the result are not grid rows: with
        // codes on rows 1 and 3 only, row 3 becomes entry 1. Columns are all copied, so column
        // numbers still match the grid.
        if (grid.Text(row, cols.code).trimmed().isEmpty()) continue;
        QStringList line;
        for (int col = 0; col < grid.Cols(); ++col)
            line << grid.Text(row, col);
        lines.push_back(line);
    }
    return lines;
}

} // namespace receivables

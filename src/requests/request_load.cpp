/*
 * Fetches a ward request or schedule and lays its rows into a grid, while the facts about the
 * request as a whole are taken from the first row by column name. LoadRequest chooses the
 * statement and passes the rows to BindRequestRows, which fills either the window's grid or a
 * temporary one. ReadWardReason runs its own query; for an in-patient it needs the request number,
 * which a load returns.
 */
#include "requests/request_load.h"

#include "requests/statements.h"

#include "lookups/lookup_pattern.h"
#include "platform/database/database.h"

namespace requests {

namespace {

QString fieldText(const platform::Recordset &rows, const char *name)
{
    const QString n = QString::fromLatin1(name);
    return rows.FieldIndex(n) < 0 ? QString() : rows.Text(n);
}

bool isTrue(const QString &text)
{
    // Both 1 and -1 count as true, as does "True" in any case; everything else, empty text
    // included, is false.
    const QString t = text.trimmed();
    return t == QLatin1String("1") || t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
           t == QLatin1String("-1");
}

} // namespace

LoadedRequest BindRequestRows(common::GridCells &grid, const common::GridColumns &cols,
                              const platform::Recordset &rows)
{
    // Lines go from the bottom up until only row 0, the heading, is left.
    while (grid.Rows() > 1)
        grid.RemoveRow(grid.Rows() - 1);
    // Grid column 0 is never written, so result column c lands in grid column c + 1. With 10 grid
    // columns and 14 result columns, 9 are shown; the other 5 can still be read by name below.
    const int shown = std::min(rows.FieldCount(), cols.count - 1);
    for (int c = 0; c < shown; ++c)
        grid.SetText(0, c + 1, rows.Field(c).name);

    LoadedRequest first;
    const auto &data = rows.Rows();
    for (const auto &row : data) {
        grid.AddRow();
        const int r = grid.Rows() - 1;
        // The second bound guards against a row holding fewer values than the result has columns.
        for (int c = 0; c < shown && c < static_cast<int>(row.size()); ++c)
            grid.SetText(r, c + 1, platform::valueText(row[static_cast<size_t>(c)]));
    }
    first.lines = static_cast<int>(data.size());
    if (!data.empty()) {
        // The rows come in as const and MoveFirst moves the cursor, so a copy is positioned on the
        // first row for fieldText.
        platform::Recordset copy = rows;
        copy.MoveFirst();
        first.requestNum = fieldText(copy, "RequestNum");
        first.doctorId = fieldText(copy, "DoctorID");
        first.doctorName = fieldText(copy, "DoctorName");
        first.portable = isTrue(fieldText(copy, "isportable"));
        first.stat = fieldText(copy, "Stat");
    }
    if (grid.Rows() > 1) {
        grid.SetRow(1);
        grid.SetCol(1);
    }
    return first;
}

LoadResult LoadRequest(platform::Connection &db, RequestSource source, common::GridCells &grid,
                       const common::GridColumns &cols, const QString &idNum, const QString &section,
                       const QString &item, bool bindLines)
{
    LoadResult result;
    result.statement = source == RequestSource::Ward ? sql::NurseRequestByIdNum(idNum, section, item)
                                                     : sql::SchedRequestByIdNum(idNum, section);
    platform::Recordset rows = db.Execute(result.statement);
    // The statement is already stored at this point, so the caller can still report it when
    // nothing was loaded.
    if (!rows.IsOpen() || rows.RecordCount() <= 0) return result;
    if (bindLines) {
        result.loaded = BindRequestRows(grid, cols, rows);
        return result;
    }
    // The lines go into a temporary grid that is dropped on return, which leaves the window's grid
    // as it was. The line count is then set to 0 to match.
    common::TableCells first(1, cols.count);
    result.loaded = BindRequestRows(first, cols, rows);
    result.loaded->lines = 0;
    return result;
}

std::optional<QString> ReadWardReason(platform::Connection &db, common::RequestKind kind,
                                      const QString &section, const QString &idNum, const QString &requestNum)
{
    const QString statement = kind == common::RequestKind::InPatient
                                  ? sql::InPatientWardReason(section, idNum, requestNum)
                                  : sql::OutPatientWardReason(section, idNum);
    platform::Recordset rs = db.Execute(statement);
    if (!rs.IsOpen() || rs.Eof()) return std::nullopt;
    // A ward row with an empty reason returns empty text, which differs from the nullopt of having
    // no row.
    return lookups::ApostrophesToBackticks(fieldText(rs, "reason"));
}

} // namespace requests

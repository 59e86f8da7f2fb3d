/*
 * Builds one INSERT statement for each row a test asks for and runs it on the connection passed
 * in. Values go through lit(), which quotes them as SQL literals, numbers and times included.
 */
#include "support/pricing_rows.h"

#include "platform/database/database.h"

#include <QStringList>

namespace rows {

namespace {

// The exact text "NULL" passes unquoted as the SQL keyword, so that a column cannot be given that
// word as text here.
QString lit(const QString &value)
{
    return value == QLatin1String("NULL") ? value : platform::SqlLiteral(value);
}

} // namespace

void addMarkUpSetup(platform::Connection &db, const QString &section,
                    const std::map<QString, QString> &columns)
{
    std::map<QString, QString> row{
        {"Markup", "0"},
        {"MarkUpOperator", "+"},
        {"PMarkUp", "0"},
        {"Operator", "+"},
        {"ERPatientMarkUp", "0"},
        {"ERPatientOperator", "+"},
        {"HolidayMarkUp", "0"},
        {"HolidayOperator", "+"},
        {"HighestMarkUpLimit", "0"},
        {"HMarkUpLimitOperator", "+"},
        {"BeyondRegHrsMarkUp", "0"},
        {"BeyondRegHrsMarkUpOperator", "+"},
        {"BeyondRegHrsFrom", "17:00:00"},
        {"BeyondRegHrsTo", "08:00:00"},
        {"CompanyMarkUp", "0"},
        {"company", "0"},
    };
    // Keys match by exact case: {"Markup", "0.5"} replaces the "0" above and leaves the other
    // fifteen defaults, while "markup" would add a second entry for the column.
    for (const auto &[column, value] : columns)
        row[column] = value;
    QStringList names{"Department"}, values{lit(section)};
    for (const auto &[column, value] : row) {
        names << column;
        values << lit(value);
    }
    // Both lists grow in step, so each value stands at its column's place; one arg() call fills
    // them together, leaving a "%1" inside a value untouched.
    db.Execute(QStringLiteral("INSERT INTO RADIOLOGY..tbRadioSetup (%1) VALUES (%2)")
                   .arg(names.join(", "), values.join(", ")));
}

void addMarkUpOption(platform::Connection &db, const QString &department, const QString &markup,
                     const QString &op)
{
    db.Execute(QStringLiteral("INSERT INTO RADIOLOGY..tbRadioMarkUpOptions (DepartmentID, Markup, Operator) "
                              "VALUES (%1, %2, %3)")
                   .arg(lit(department), lit(markup), lit(op)));
}

void addHoliday(platform::Connection &db, const QString &date, bool fixed, bool active)
{
    db.Execute(QStringLiteral("INSERT INTO Build_File..tbcoHolidays (HolidayDate, isFixed, Status) "
                              "VALUES (%1, %2, %3)")
                   .arg(lit(date), lit(fixed ? "1" : "0"), lit(active ? "1" : "0")));
}

} // namespace rows

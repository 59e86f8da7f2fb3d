// An amount a window sends as text is read by the server's procedures as
// money, exactly (the money value, the typed amount of charge_support.h, the
// currency's own reading), never through a double: a double keeps fifteen
// digits, so 98,765,432,109,876.54 was kept as 98,765,432,109,876.5 and
// 922,337,203,685,477.58 went past money's end. The sources are read: each
// function of the procedures that reads a number through a double (toDouble,
// CDbl, Val) or writes one with QString::number is listed below with what
// that number is; none of them is an amount. A function the table does not
// list, and a row whose function is gone, each fail.
#include "support/source_tree.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace typed_amounts_inventory {

struct Row {
    const char *where; // "<file>::<function>"
    const char *what;  // the number read through a double: never an amount
};

const Row Inventory[] = {
    {"server/procs/charge_support.cpp::quantityValue", "a quantity, 0 to 32,767"},
    {"server/procs/exam_master_procs.cpp::buildSupplies", "a supply's quantity"},
    {"server/procs/film_procs.cpp::xrFilmStocks", "a count of films"},
    {"server/procs/lookup_procs.cpp::oldAccounts", "the sign of a balance the server summed"},
    {"server/procs/requests_procs.cpp::quantityText", "a ward request's quantity"},
    {"server/procs/requests_procs.cpp::gridOf", "a ward request's quantity, times a price read as money"},
    {"server/procs/startup_procs.cpp::truthLiteral", "a truth value written as a number"},
    {"server/procs/unit_small_procs.cpp::isZeroCode", "a code that may be written as 0"},
};

TEST(TypedAmountsInventory, NoAmountIsReadThroughADouble)
{
    static const QRegularExpression throughDouble(QStringLiteral(
        "\\.toDouble\\s*\\(|\\bCDbl\\s*\\(|\\bvb::Val\\s*\\(|\\bQString::number\\s*\\([^;]*'[fgeG]'"));
    QSet<QString> found;
    for (const sourcetree::PlacedFunction &f :
         sourcetree::FunctionsIn({QStringLiteral("server/procs")}, {QStringLiteral("*.cpp")}))
        if (throughDouble.match(f.body).hasMatch()) found.insert(f.where);
    QSet<QString> listed;
    for (const Row &row : Inventory) {
        listed.insert(QLatin1String(row.where));
        EXPECT_TRUE(found.contains(QLatin1String(row.where))) << "listed, but reads no double: " << row.where;
    }
    for (const QString &where : found)
        EXPECT_TRUE(listed.contains(where)) << "reads a number through a double, and is not in the inventory "
                                               "(an amount is read as money): "
                                            << where.toStdString();
}

} // namespace typed_amounts_inventory

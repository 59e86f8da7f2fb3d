// An employee's rights row is in force when its isActive is 1, and every
// place that decides whether it is decides it so: the rights of the log-in,
// the verification rights, the cancellation of a verified result (a NULL is
// set aside in each, where the log-in once read it as in force). The
// sources are read, never a list kept by hand: each function of the
// program's sources and procedures whose statements name the rights table
// is listed below, as a reading of the rights (the test that shows the row's
// three states read there, and its text holds the one reading: the shared
// condition, or, in the server's procedures, "isActive = '1'"), or as what
// else it does with the row. A function the table does not list, and a
// row whose function is gone, each fail.
#include "server/schema/step_notices.h"
#include "support/source_tree.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <map>

namespace rights_in_force_inventory {

struct Row {
    const char *where;   // "<file>::<function>"
    const char *verdict; // the test showing the reading, or "not a reading of the rights: ..."
};

const char *const kReading = "WhoLoggedInTest.ARightsRowIsInForceOnlyWithOneAndTheUserIsToldOtherwise";

const Row Inventory[] = {
    {"server/procs/startup_procs.cpp::getSavedUserRights", kReading},
    {"src/app/statements.cpp::UserRightsRow", kReading},
    {"src/common/statements.cpp::RightsRowSetAside", kReading},
    {"src/results/statements.cpp::VerifyRights", "ResultEntryTest.VerifyRightsNeedTheirRightsRowInForce"},
    {"src/common/statements.cpp::UserRightsRow",
     "not a reading of the rights: the row as stored, for the rights window to edit and for the user's "
     "sections"},
    {"src/setup/statements_rights.cpp::SavedVerifyAccess",
     "not a reading of the rights: the verification access as stored, for the rights window to edit"},
    {"server/procs/rights_procs.cpp::saveUserRights", "not a reading of the rights: the save, in force"},
    {"server/procs/userlogs_procs.cpp::searchedEmployees",
     "not a reading of the rights: the employees of a section, whose logs are listed"},
    {"server/demo/demo_employees.cpp::loadEmployees",
     "not a reading of the rights: the demo's rows, in force"},
};

bool isReading(const char *verdict)
{
    return !QString::fromLatin1(verdict).startsWith(QLatin1String("not a reading"));
}

TEST(RightsInForceInventory, EveryReadingOfARightsRowTakesOneAsInForce)
{
    std::map<QString, QString> found; // where -> body
    for (const sourcetree::PlacedFunction &f :
         sourcetree::FunctionsIn({QStringLiteral("server/procs"), QStringLiteral("server/demo"),
                                  QStringLiteral("src"), QStringLiteral("components")},
                                 {QStringLiteral("*.cpp")}))
        if (sourcetree::Literals(f.body).contains(QLatin1String("tbRadioUserRights"), Qt::CaseInsensitive))
            found[f.where] = f.body;
    const QSet<QString> tests = sourcetree::TestNames();
    QSet<QString> listed;
    for (const Row &row : Inventory) {
        const QString where = QLatin1String(row.where);
        listed.insert(where);
        const auto it = found.find(where);
        if (it == found.end()) {
            ADD_FAILURE() << "listed, but names no rights row: " << row.where;
            continue;
        }
        if (!isReading(row.verdict)) continue;
        EXPECT_TRUE(tests.contains(QLatin1String(row.verdict))) << row.where << ": no test " << row.verdict;
        const bool oneReading = it->second.contains(QLatin1String("RightsRowInForce(")) ||
                                sourcetree::Literals(it->second).contains(QLatin1String("isActive = '1'"));
        EXPECT_TRUE(oneReading) << row.where << " decides the row in force otherwise";
        // A NULL taken for in force (ISNULL(isActive, 1), COALESCE) is the
        // other reading.
        EXPECT_FALSE(
            sourcetree::Literals(it->second).contains(QLatin1String("ISNULL(isActive"), Qt::CaseInsensitive))
            << row.where;
    }
    for (const auto &[where, body] : found)
        EXPECT_TRUE(listed.contains(where)) << "not in the inventory: " << where.toStdString();
}

// Every schema step that writes an employee's rights (his rights row or his
// verify rights) names whom it changed on the upgrade's step line, so that
// the administrator running the upgrade sees it: the step has its notice
// (server/schema/step_notices.h), and the test that reads its step line on
// both servers. A step writing the rights tables without its row fails here.
const Row RightsSteps[] = {
    {"server/schema/RADIOLOGY/741_rights_rows_in_force.sql",
     "UpgradeSteps.TheRightsRowsBroughtIntoForceNameTheirEmployeesOnBothServers"},
};

TEST(RightsInForceInventory, EveryUpgradeStepThatChangesRightsNamesWhom)
{
    static const QRegularExpression writes(
        QStringLiteral(
            "\\b(UPDATE|INSERT\\s+INTO|DELETE\\s+FROM)\\s+(\\w+\\.)?(tbRadioUserRights|tbVerifyRights)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    QSet<QString> found;
    for (const QString &path :
         sourcetree::Files(QStringLiteral("server/schema"), {QStringLiteral("*.sql")})) {
        QString text = sourcetree::Text(path);
        text.remove(QRegularExpression(QStringLiteral("--[^\\n]*")));
        if (writes.match(text).hasMatch()) found.insert(path.mid(sourcetree::Root().size() + 1));
    }
    ASSERT_FALSE(found.isEmpty()) << "the schema files were not found";
    const QSet<QString> tests = sourcetree::TestNames();
    QSet<QString> listed;
    for (const Row &row : RightsSteps) {
        const QString where = QLatin1String(row.where);
        listed.insert(where);
        EXPECT_TRUE(found.contains(where)) << "listed, but writes no rights: " << row.where;
        const QFileInfo file(where);
        EXPECT_NE(server::schema::noticeOf(file.dir().dirName(), file.fileName()), nullptr)
            << row.where << " names nobody on the step line";
        EXPECT_TRUE(tests.contains(QLatin1String(row.verdict))) << row.where << ": no test " << row.verdict;
    }
    for (const QString &where : found)
        EXPECT_TRUE(listed.contains(where))
            << where.toStdString() << " changes employees' rights: give it its notice and its row";
}

} // namespace rights_in_force_inventory

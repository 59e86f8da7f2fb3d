// The department's server is reached encrypted, and the workstation knows it
// is the department's: every place that opens a connection to it does so
// with the connection string of the server's settings (Settings::conninfo,
// which asks libpq for verify-full and the file of authorities when nothing
// else chose: server/pg/transport.h), and every place that makes those
// settings from what a department wrote (the workstation's settings file,
// risql's options) takes its own authority's file and says, for the words
// of a refusal, where the choice is made. The sources are read: a place not
// listed here, and a row whose place is gone, each fail; each row names the
// test that reaches a real server from that place.
#include "support/source_tree.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <map>

namespace department_server_inventory {

enum class Kind {
    Opens,    // a libpq connection opened
    Settings, // the server's settings made from what a department wrote
    Reading,  // libpq's own reading of the settings: a connection started
              // and given up before it reaches the network
};

struct Row {
    const char *where; // "<file> <function>"
    Kind kind;
    const char *test;
};

const Row Inventory[] = {
    {"server/pg/link.cpp server::pg::Link::connect", Kind::Opens,
     "ReachedEncrypted.AWorkstationReachesOnlyTheServerItCanVerifyUnlessItsSettingsAllowOtherwise"},
    {"src/entry/backend.cpp backend::DepartmentServer", Kind::Settings,
     "ReachedEncrypted.AWorkstationReachesOnlyTheServerItCanVerifyUnlessItsSettingsAllowOtherwise"},
    {"tools/risql.cpp department", Kind::Settings,
     "ReachedEncrypted.RisqlDepartmentReachesTheServerAsAWorkstationDoes"},
    {"server/pg/transport.cpp server::pg::libpqReading", Kind::Reading,
     "TransportRule.JudgesTheServerWhereLibpqsReadingOfTheServiceFilePutsIt"},
};

const QRegularExpression Opening(QStringLiteral("\\bPQ(connect\\w*|setdbLogin)\\s*\\("));
const QRegularExpression MadeSettings(QStringLiteral("\\bpg::Settings\\s+\\w+\\s*[;{]"));

TEST(DepartmentServerInventory, EveryPlaceThatReachesTheServerAsksForItsEncryptionByTheOneRule)
{
    std::map<QString, QString> found; // where -> code
    for (const char *folder : {"src", "components", "server", "tools"})
        for (const QString &path : sourcetree::Files(QString::fromLatin1(folder), {QStringLiteral("*.cpp")}))
            for (const sourcetree::Function &f : sourcetree::QualifiedFunctions(path))
                if (Opening.match(f.body).hasMatch() || MadeSettings.match(f.body).hasMatch())
                    found[path.mid(sourcetree::Root().size() + 1) + QLatin1Char(' ') + f.name] = f.body;
    ASSERT_FALSE(found.empty()) << "the places were not found in the sources";
    const QSet<QString> tests = sourcetree::TestNames();
    QSet<QString> listed;
    for (const Row &row : Inventory) {
        const QString where = QLatin1String(row.where);
        listed.insert(where);
        EXPECT_TRUE(tests.contains(QLatin1String(row.test))) << row.where << ": no test " << row.test;
        const auto it = found.find(where);
        if (it == found.end()) {
            ADD_FAILURE() << "listed, but neither opens a connection nor makes the settings: " << row.where;
            continue;
        }
        const QString &code = it->second;
        if (row.kind == Kind::Opens) {
            EXPECT_TRUE(code.contains(QLatin1String("settings.conninfo()")))
                << row.where << " opens a connection with another string than the settings' conninfo()";
        } else if (row.kind == Kind::Reading) {
            EXPECT_TRUE(code.contains(QLatin1String("PQfinish(")) &&
                        !code.contains(QLatin1String("PQconnectPoll")))
                << row.where << " goes on past libpq's reading of the settings towards the server";
        } else {
            for (const char *chosen : {".caFile", ".words.allowClear", ".words.ownAuthority"})
                EXPECT_TRUE(code.contains(QLatin1String(chosen)))
                    << row.where << " makes the server's settings without " << chosen;
        }
    }
    for (const auto &[where, code] : found)
        EXPECT_TRUE(listed.contains(where))
            << "reaches the department server, and is not listed here: " << where.toStdString();
}

} // namespace department_server_inventory

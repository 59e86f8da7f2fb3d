// Every include of the program's sources follows the map of folders in
// src/README.md: a file includes only its own folder's headers and those of
// the folders its row lets it use.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <gtest/gtest.h>

#include <optional>

namespace {

const QString Root = QStringLiteral(RAD_SOURCE_DIR);

// One row of the map: a folder (or file) and what it may use.
struct Row {
    QString folder;
    QStringList mayUse;
};

// The rows of the "Who may use whom" table: the first column's path and
// every path written in backticks in the last column.
std::vector<Row> readMap(const QString &readme)
{
    QFile f(readme);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    std::vector<Row> rows;
    bool inTable = false;
    const QRegularExpression code(QStringLiteral("`([^`]+)`"));
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("## "))) inTable = line.contains(QLatin1String("Who may use whom"));
        if (!inTable || !line.startsWith(QLatin1String("| `"))) continue;
        const QStringList cells = line.split(QLatin1Char('|'));
        if (cells.size() < 5) continue;
        Row row;
        row.folder = code.match(cells.at(1)).captured(1);
        for (auto it = code.globalMatch(cells.at(cells.size() - 2)); it.hasNext();) {
            QString use = it.next().captured(1);
            while (use.endsWith(QLatin1Char('/')))
                use.chop(1);
            row.mayUse << use;
        }
        rows.push_back(row);
    }
    return rows;
}

bool under(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// The row a path belongs to: the longest folder of the map holding it.
const Row *rowOf(const std::vector<Row> &map, const QString &path)
{
    const Row *best = nullptr;
    for (const Row &r : map)
        if (under(path, r.folder) && (!best || r.folder.size() > best->folder.size())) best = &r;
    return best;
}

// Why including `target` from `includer` crosses no arrow of the map, or
// the arrow it crosses. Paths are relative to the source root.
std::optional<QString> crossing(const std::vector<Row> &map, const QString &includer, const QString &target)
{
    const Row *from = rowOf(map, includer);
    if (!from) return std::nullopt; // tests, benchmarks: anything goes
    const Row *to = rowOf(map, target);
    if (to == from) return std::nullopt;
    for (const QString &use : from->mayUse)
        if (under(target, use)) return std::nullopt;
    return from->folder + QStringLiteral(" -> ") + (to ? to->folder : target);
}

// The file an include names: beside the includer, under src/, or under the
// source root, as the build's include paths find it.
QString resolve(const QString &includer, const QString &spelled)
{
    const QString beside = QDir::cleanPath(QFileInfo(includer).path() + QLatin1Char('/') + spelled);
    for (const QString &candidate : {beside, QStringLiteral("src/") + spelled, spelled})
        if (QFileInfo::exists(Root + QLatin1Char('/') + candidate)) return candidate;
    return {};
}

struct Include {
    QString includer;
    int line;
    QString target;
};

std::vector<Include> includesUnder(const QString &folder)
{
    std::vector<Include> found;
    const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""));
    QDirIterator it(Root + QLatin1Char('/') + folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = QDir(Root).relativeFilePath(it.next());
        QFile f(Root + QLatin1Char('/') + path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
        int number = 0;
        QTextStream in(&f);
        while (!in.atEnd()) {
            const QString line = in.readLine();
            ++number;
            const auto m = include.match(line);
            if (!m.hasMatch()) continue;
            const QString target = resolve(path, m.captured(1));
            if (!target.isEmpty()) found.push_back({path, number, target});
        }
    }
    return found;
}

class Layering : public ::testing::Test {
protected:
    std::vector<Row> map = readMap(Root + QStringLiteral("/src/README.md"));
};

} // namespace

TEST_F(Layering, EveryIncludeFollowsTheMapOfFolders)
{
    ASSERT_GT(map.size(), 10u) << "src/README.md has no table of folders";
    int checked = 0;
    for (const char *folder : {"src", "server", "components", "tools"})
        for (const Include &i : includesUnder(QString::fromLatin1(folder))) {
            ++checked;
            if (const auto arrow = crossing(map, i.includer, i.target))
                ADD_FAILURE() << qPrintable(i.includer) << ":" << i.line << " includes "
                              << qPrintable(i.target) << ", across " << qPrintable(*arrow)
                              << ", which src/README.md does not allow";
        }
    EXPECT_GT(checked, 500);
}

TEST_F(Layering, EveryFolderOfTheSourceIsOnTheMap)
{
    const QStringList folders =
        QDir(Root + QStringLiteral("/src")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &f : folders)
        EXPECT_TRUE(rowOf(map, QStringLiteral("src/") + f))
            << "src/" << qPrintable(f) << " is not in src/README.md";
    for (const char *f : {"server", "server/connection", "server/pg", "components", "tools", "src/main.cpp"})
        EXPECT_TRUE(rowOf(map, QString::fromLatin1(f))) << f << " is not in src/README.md";
}

// The rule itself, on includes no file makes.
TEST_F(Layering, ArrowsRunOneWay)
{
    struct Case {
        const char *includer, *target;
        bool allowed;
    };
    const Case cases[] = {
        {"src/common/fees.cpp", "src/platform/database/database.h", true},
        {"src/common/fees.cpp", "src/common/state.h", true},
        {"src/lookups/frmsearch.cpp", "src/common/state.h", true},
        {"src/platform/forms/forms.cpp", "src/common/state.h", false},
        {"src/common/reports.cpp", "src/reports/frmreport.h", false},
        {"src/common/rights.cpp", "src/lookups/frmsearch.h", false},
        {"components/galvet.cpp", "src/common/session.h", false},
        {"components/galvet.cpp", "src/platform/session/session.h", true},
        {"src/platform/database/database.h", "server/engine/server.h", false},
        {"server/procs/password_procs.cpp", "src/platform/cipher/password_cipher.h", true},
        {"server/procs/password_procs.cpp", "src/platform/forms/forms.h", false},
        {"server/engine/server.cpp", "server/connection/embedded_connection.h", false},
        {"server/connection/embedded_connection.cpp", "server/engine/server.h", true},
        {"src/charges/save.cpp", "src/pricing/fees.h", true},
        {"src/pricing/fees.cpp", "src/charges/save.h", false},
        {"src/masters/films.cpp", "src/requests/frmrequest.h", true},
        {"src/masters/films.cpp", "src/results/frmresult.h", false},
        {"src/app/frmmain.cpp", "src/worklist/frmstatuspatientlist.h", true},
        {"src/app/frmmain.cpp", "server/connection/embedded_connection.h", false},
        {"src/main.cpp", "server/connection/embedded_connection.h", true},
        {"tests/support/ui.cpp", "src/app/frmmain.h", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(!crossing(map, QString::fromLatin1(c.includer), QString::fromLatin1(c.target)), c.allowed)
            << c.includer << " -> " << c.target;
}

// Every step of the embedded server's start (each function of the server's
// engine that Server::open calls, and each that it calls while it holds the
// data folder) has its row in start_steps.txt beside this file: "held" for
// a step taken while the start holds the folder (it looks at the folder,
// checks or changes it, and another copy's start waits for it), "apart"
// for one taken outside the hold, with why it needs none. The steps are
// found by reading server/engine/server.cpp, so a new step without its row
// fails here, as does a step moved out of the hold (its "held" row then
// matches no step), a row left behind, or a row naming a test that does not
// exist; a held step names a test of two copies of the program starting on
// one folder.

#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace start_steps {

using sourcetree::Files;
using sourcetree::Root;
using sourcetree::Text;

// The names of the functions the server's engine defines (a definition
// starts at the line's first column, as the formatter leaves every one).
QSet<QString> engineFunctions()
{
    QSet<QString> names;
    for (const QString &path : Files(QStringLiteral("server/engine"), {QStringLiteral("*.cpp")}))
        for (const QString &line : Text(path).split(QLatin1Char('\n')))
            if (const QString name = sourcetree::DefinedName(line); !name.isEmpty())
                names.insert(name.section(QStringLiteral("::"), -1));
    return names;
}

// The lines of the function whose definition line starts with `head`, up
// to its closing brace at the first column, without comment lines.
QStringList bodyOf(const QStringList &lines, const QString &head)
{
    QStringList body;
    bool in = false;
    for (const QString &line : lines) {
        if (!in && line.startsWith(head)) in = true;
        if (!in) continue;
        if (!line.trimmed().startsWith(QLatin1String("//"))) body << line;
        if (line == QLatin1String("}")) break;
    }
    return body;
}

// "<function> held" or "<function> apart" for each call of an engine
// function in the start: held inside readyHeldFolder and inside the block
// of Server::open that holds the folder, apart elsewhere in Server::open.
QSet<QString> stepsInSources()
{
    const QSet<QString> functions = engineFunctions();
    const QStringList lines =
        Text(Root() + QStringLiteral("/server/engine/server.cpp")).split(QLatin1Char('\n'));
    static const QRegularExpression call(QStringLiteral("(?<!\\w)(\\w+)\\s*\\("));
    QSet<QString> steps;
    const auto add = [&](const QString &line, const char *where) {
        for (auto it = call.globalMatch(line); it.hasNext();) {
            const QString name = it.next().captured(1);
            if (functions.contains(name)) steps.insert(name + QLatin1Char(' ') + QLatin1String(where));
        }
    };
    const QStringList held = bodyOf(lines, QStringLiteral("void readyHeldFolder("));
    EXPECT_FALSE(held.isEmpty()) << "readyHeldFolder was not found in server/engine/server.cpp";
    for (const QString &line : held.mid(1))
        add(line, "held");
    const QStringList open = bodyOf(lines, QStringLiteral("std::shared_ptr<Server> Server::open("));
    EXPECT_FALSE(open.isEmpty()) << "Server::open was not found in server/engine/server.cpp";
    int holdDepth = -1, depth = 0;
    bool holds = false;
    for (const QString &line : open.mid(1)) {
        if (line.contains(QLatin1String("FolderHold "))) {
            holds = true;
            holdDepth = depth;
        }
        add(line, holds ? "held" : "apart");
        depth += int(line.count(QLatin1Char('{'))) - int(line.count(QLatin1Char('}')));
        if (holds && depth < holdDepth) holds = false;
    }
    EXPECT_TRUE(steps.contains(QStringLiteral("readyHeldFolder held")))
        << "Server::open readies the folder without holding it";
    return steps;
}

struct Row {
    QString why;
    QStringList tests;
};

QMap<QString, Row> inventory()
{
    QMap<QString, Row> rows;
    const QString text = Text(Root() + QStringLiteral("/tests/structure/start_steps.txt"));
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QStringList cells = line.split(QStringLiteral(" | "));
        EXPECT_EQ(cells.size(), 3) << "a row of three cells: " << line.toStdString();
        if (cells.size() != 3) continue;
        const QString how = cells[1].trimmed();
        const QString where = how.section(QLatin1Char(':'), 0, 0);
        EXPECT_TRUE(where == QLatin1String("held") || where == QLatin1String("apart"))
            << "\"held: ...\" or \"apart: <why>\", not " << how.toStdString();
        rows.insert(cells[0].trimmed() + QLatin1Char(' ') + where,
                    {how, cells[2].trimmed().split(QStringLiteral(", "), Qt::SkipEmptyParts)});
    }
    return rows;
}

TEST(StartSteps, EveryStepOfTheStartIsHeldOrSaysWhyItNeedsNoHold)
{
    const QSet<QString> steps = stepsInSources();
    const QMap<QString, Row> rows = inventory();
    ASSERT_GT(steps.size(), 8) << "the start's steps were not found in the sources";
    const QSet<QString> tests = sourcetree::TestNames();
    QStringList missing;
    for (const QString &step : steps)
        if (!rows.contains(step))
            missing << step.section(QLatin1Char(' '), 0, 0) + QStringLiteral(" | ") +
                           step.section(QLatin1Char(' '), 1) + QStringLiteral(": | ");
    missing.sort();
    EXPECT_TRUE(missing.isEmpty())
        << "steps of the start without their row in tests/structure/start_steps.txt:\n"
        << missing.join(QLatin1Char('\n')).toStdString();
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        EXPECT_TRUE(steps.contains(it.key()))
            << "a row of no step (or of a step no longer where it says): " << it.key().toStdString();
        EXPECT_FALSE(it.value().tests.isEmpty()) << it.key().toStdString() << " names no test";
        for (const QString &name : it.value().tests)
            EXPECT_TRUE(tests.contains(name))
                << it.key().toStdString() << " names no test " << name.toStdString();
        if (it.key().endsWith(QLatin1String(" held"))) {
            EXPECT_TRUE(
                std::any_of(it.value().tests.cbegin(), it.value().tests.cend(),
                            [](const QString &t) { return t.startsWith(QLatin1String("TwoCopies.")); }))
                << it.key().toStdString() << " names no test of two copies starting on one folder";
        }
    }
}

} // namespace start_steps

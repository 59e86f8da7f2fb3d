// Every place that keeps the session's connection, a session or a cursor
// beyond one call has its row in connection_holders.txt beside this file:
// how it survives the session changing under it (a log-off, the idle lock,
// the connection lost and made again, the program's end), and the tests that
// change the session under it; or why it is never kept across such a change.
// The places are found by reading the sources of the program (src,
// components) and of the connections behind it (server/connection,
// server/pg): a member, a variable of a namespace or a static one whose type
// is a connection (a pointer or a reference to one, or one held by a smart
// pointer), a session, the current-user component, a held connection or a
// forward read. So a new holder without its row fails here, as does a row
// left behind, or one naming a test that does not exist or changes nothing
// under it.
//
// The class it keeps: a holder reaches the connection through the session
// (platform::HeldConnection, platform::Db()) at each use, or owns what it
// holds; never a pointer to a connection the session has given up.

#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>

namespace connection_holders {

const QString SourceRoot = QStringLiteral(RAD_SOURCE_DIR);

// What a holder keeps: a connection, a session or a cursor.
const QRegularExpression
    Kept(QStringLiteral("(\\bConnection\\s*[*&]|\\bHeldConnection\\b|\\b(shared_ptr|weak_ptr|unique_ptr)\\s*<"
                        "\\s*(const\\s+)?[\\w:]*"
                        "\\b(Connection|Session|SessionT|UserSession|clsCurrentUser|RowReader)\\s*>)"));
const QRegularExpression
    ClassHead(QStringLiteral("\\b(class|struct|union)\\s+([\\w:]+)\\s*(final\\s*)?(:[^{;()]*)?$"));
const QRegularExpression NamespaceHead(QStringLiteral("(\\bnamespace\\b[\\w:\\s]*|\\bextern\\s*\"\"\\s*)$"));
const QRegularExpression AccessLabel(QStringLiteral("\\b(public|private|protected)\\s*$"));
const QRegularExpression NotADeclaration(QStringLiteral("^\\s*(using|friend|typedef|return|template)\\b"));
const QRegularExpression LastName(QStringLiteral("(\\w+)\\s*(\\[[^\\]]*\\])?\\s*$"));

// The holders one file's code declares: "Scope::name" (the classes it is a
// member of; a variable of a namespace or a static one by its name alone).
QStringList holdersIn(const QString &code)
{
    enum class Scope { Namespace, Class, Block };
    struct Open {
        Scope scope;
        QString name;
    };
    std::vector<Open> open;
    QStringList found;
    qsizetype start = 0;
    auto keeps = [&](const QString &statement) {
        const bool held = open.empty() || open.back().scope != Scope::Block ||
                          statement.contains(QRegularExpression(QStringLiteral("\\bstatic\\b")));
        if (!held) return;
        // The declaration without its initializer.
        QString declaration = statement;
        const qsizetype initial = declaration.indexOf(QRegularExpression(QStringLiteral("=(?!=)")));
        if (initial >= 0) declaration.truncate(initial);
        if (!Kept.match(declaration).hasMatch() || declaration.contains(QLatin1Char('(')) ||
            NotADeclaration.match(declaration).hasMatch())
            return;
        const auto name = LastName.match(declaration);
        if (!name.hasMatch()) return;
        QStringList scope;
        for (const Open &o : open)
            if (o.scope == Scope::Class) scope << o.name;
        scope << name.captured(1);
        found << scope.join(QStringLiteral("::"));
    };
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == QLatin1Char('{')) {
            const QString head = code.mid(start, i - start);
            const auto cls = ClassHead.match(head);
            if (cls.hasMatch()) {
                open.push_back({Scope::Class, cls.captured(2)});
            } else if (NamespaceHead.match(head).hasMatch()) {
                open.push_back({Scope::Namespace, {}});
            } else {
                keeps(head); // a member initialized between braces
                open.push_back({Scope::Block, {}});
            }
            start = i + 1;
        } else if (c == QLatin1Char('}')) {
            if (!open.empty()) open.pop_back();
            start = i + 1;
        } else if (c == QLatin1Char(';')) {
            keeps(code.mid(start, i - start));
            start = i + 1;
        } else if (c == QLatin1Char(':') && code.mid(i, 2) != QLatin1String("::") && i > 0 &&
                   code[i - 1] != QLatin1Char(':') &&
                   AccessLabel.match(code.mid(start, i - start)).hasMatch()) {
            start = i + 1;
        }
    }
    return found;
}

// "src/platform/report/report.h Report::connection_" for every holder.
QStringList holdersInSources()
{
    QStringList holders;
    for (const char *folder : {"src", "components", "server/connection", "server/pg"})
        for (const QString &path :
             sourcetree::Files(QLatin1String(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")})) {
            const QString relative = path.mid(SourceRoot.size() + 1);
            for (const QString &holder : holdersIn(sourcetree::CodeOf(sourcetree::Text(path))))
                holders << relative + QLatin1Char(' ') + holder;
        }
    holders.removeDuplicates();
    return holders;
}

// What a test does to change the session under a holder: the main window's
// Log Off or idle lock, the server restarted, the connection ended by it.
const QRegularExpression
    ChangesTheSession(QStringLiteral("cmdLogOff|tmrIdle|restart\\(|pg_terminate_backend|SetUserSession"));
// A child test a test starts ("Suite.DISABLED_Name"), whose text is the
// test's own too.
const QRegularExpression ChildTest(QStringLiteral("\"(\\w+\\.DISABLED_\\w+)\""));

TEST(ConnectionHolders, EveryHolderOfTheConnectionIsListedWithTheTestsThatChangeTheSessionUnderIt)
{
    const QStringList holders = holdersInSources();
    const QMap<QString, sourcetree::InventoryRow> rows =
        sourcetree::InventoryRows(QStringLiteral("tests/structure/connection_holders.txt"));
    ASSERT_GT(holders.size(), 15) << "the holders were not found in the sources";
    static const QHash<QString, QString> texts = sourcetree::TestTexts();
    QStringList missing;
    for (const QString &holder : holders) {
        if (!rows.contains(holder)) {
            missing << holder + QStringLiteral(" | session: ... | ");
            continue;
        }
        const sourcetree::InventoryRow &row = rows[holder];
        if (row.how.startsWith(QLatin1String("none: "))) {
            EXPECT_EQ(row.tests, QStringLiteral("-")) << holder.toStdString();
            continue;
        }
        EXPECT_TRUE(row.how.startsWith(QLatin1String("session: ")))
            << holder.toStdString()
            << ": \"session: <how it survives the session changing>\", or \"none: <why it is never kept "
               "across a change of session>\", not "
            << row.how.toStdString();
        sourcetree::ExpectNamedTests(holder, row.tests, "changes the session under it");
        for (const QString &test : row.tests.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
            QString text = texts.value(test);
            for (auto it = ChildTest.globalMatch(text); it.hasNext();)
                text += texts.value(it.next().captured(1));
            EXPECT_TRUE(ChangesTheSession.match(text).hasMatch())
                << holder.toStdString() << ": the test " << test.toStdString()
                << " changes nothing under it (no log-off, idle lock or lost connection)";
        }
    }
    EXPECT_TRUE(missing.isEmpty())
        << "holders of the connection without their row in tests/structure/connection_holders.txt:\n"
        << missing.join(QLatin1Char('\n')).toStdString();
    for (auto it = rows.begin(); it != rows.end(); ++it)
        EXPECT_TRUE(holders.contains(it.key())) << "a row of no holder: " << it.key().toStdString();
}

// The reading of the sources finds what it should: a member, a member
// initialized between braces, a static variable and a class's member
// defined inside a function; and leaves a function's locals and parameters.
TEST(ConnectionHolders, TheReadingFindsMembersAndStaticsAndLeavesLocals)
{
    const QString code = QStringLiteral(R"(namespace a {
class Kept : public Base {
public:
    explicit Kept(Connection *parameter);
    Connection &SQLConnection() override;
private:
    Connection *raw_ = nullptr;
    std::weak_ptr<pg::Session> session_{};
};
Connection &Db()
{
    static std::shared_ptr<UserSession> slot;
    Connection &local = Db();
    class Reader : public RowReader {
        std::unique_ptr<platform::RowReader> inner_;
    };
    auto lambda = [&] { std::shared_ptr<Connection> alsoLocal; };
    return local;
}
} // namespace a
)");
    EXPECT_EQ(holdersIn(code), (QStringList{QStringLiteral("Kept::raw_"), QStringLiteral("Kept::session_"),
                                            QStringLiteral("slot"), QStringLiteral("Reader::inner_")}));
}

} // namespace connection_holders

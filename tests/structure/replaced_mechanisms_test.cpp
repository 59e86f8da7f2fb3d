// Every mechanism of ours that stands in for what a library, the kernel or
// the server did (the running mark, the slice reads, the settings write, the
// checked writer, the check after a crash, the schema check per connection,
// the log folding, the heap's memory, the settled commit, the damage
// confirmed)
// has its rows in replaced_mechanisms.txt beside this file: each guarantee
// the replaced one gave, how ours keeps it and the tests that show it still
// holds; and each place of the sources that implements the mechanism. The
// places are found by reading the sources for the calls by which our code
// stands in for the library or the kernel (a rename into place, a lock or a
// liveness check, a read of the memory the system or the process may use, a
// connection made to the department server, a read of the schema's
// versions, a forward read on a session of its own, the heap's freed
// memory kept or its pages mapped ahead of their first write, words that
// call the data folder damaged or advise restoring or moving its files
// away), so a new
// place without
// its row fails here, as does a row of no place, a mechanism without a
// guarantee, or a row naming a test that does not exist.

#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace replaced_mechanisms {

const QStringList Mechanisms = {
    QStringLiteral("running mark"),        QStringLiteral("slice reads"),
    QStringLiteral("settings write"),      QStringLiteral("checked writer"),
    QStringLiteral("check after a crash"), QStringLiteral("schema check per connection"),
    QStringLiteral("log folding"),         QStringLiteral("heap's memory"),
    QStringLiteral("settled commit"),      QStringLiteral("damage confirmed"),
    QStringLiteral("text order")};

// A place of a mechanism: a function of the folders whose code (comments
// left out, literals kept) matches every pattern.
struct Rule {
    const char *mechanism;
    QStringList folders;
    std::vector<const char *> allOf;
};

const std::vector<Rule> &rules()
{
    static const std::vector<Rule> all = {
        // Who is at work on a data folder: a process's liveness from its
        // number, its start read from /proc, a lock of the kernel's asked
        // for or tried.
        {"running mark",
         {QStringLiteral("server/engine")},
         {"(?<![\\w.>])(::)?kill\\s*\\([^;]*,\\s*0\\s*\\)|/proc/[^\"]*/stat\\b|\\bF_(OFD_)?(GET|SET)LKW?\\b|"
          "\\bflock\\s*\\(|/proc/locks\\b"}},
        // The rest of a report's rows read forward: on a session opened
        // for the read, or through a cursor of the server's.
        // Text compared by each ASCII character's place in ICU's order,
        // in place of the collator.
        {"text order", {QStringLiteral("server/dialect")}, {"\\bplaceOf\\s*\\("}},
        {"slice reads",
         {QStringLiteral("server"), QStringLiteral("src/platform/database")},
         {"\\bopenSession\\s*\\(", "\\bRowReader\\b"}},
        {"slice reads",
         {QStringLiteral("server"), QStringLiteral("src/platform/database")},
         {"\\bDECLARE\\b[^;]*\\bCURSOR\\b"}},
        // A settings file written by our code, not by Qt's store.
        {"settings write",
         {QStringLiteral("src")},
         {"\\bQSettings\\b", "\\b(CopyWholeFile|WriteWholeFile|CheckedFile)\\b|(?<![\\w.>])::rename\\s*\\("}},
        // A file renamed into place, its owner or rights set, a lock of a
        // part taken, its writability asked: what a careful library did.
        {"checked writer",
         {QStringLiteral("src"), QStringLiteral("components"), QStringLiteral("tools")},
         {"(?<![\\w.>])::rename(at2?)?\\s*\\(|\\bQFile::rename\\s*\\(|\\bflock\\s*\\(|\\bfchown\\s*\\(|"
          "\\bfaccessat\\s*\\("}},
        // The file's pages read and judged by our own check, in place of
        // SQLite's check of them: its walk of the free list and of the
        // b-trees.
        {"check after a crash",
         {QStringLiteral("server")},
         {"\\bCheckPages\\s*\\(|\\bWalkFreeList\\s*\\(|\\bTreeWalker\\s+\\w+\\s*\\("}},
        // Memory chosen by what the system, the control group or the
        // process's limits leave (the check once read the file into memory
        // by them): a place that does so again has its row.
        {"check after a crash",
         {QStringLiteral("server"), QStringLiteral("src")},
         {"/proc/meminfo|/sys/fs/cgroup|/sys/kernel/mm/|\\bmemory\\.(max|high|current)\\b|\\bRLIMIT_\\w+|"
          "\\b(get|p)rlimit\\s*\\("}},
        // The schema's versions read as a connection is made, or as a
        // session's statement finds the schema changed.
        {"schema check per connection",
         {QStringLiteral("server"), QStringLiteral("tools")},
         {"\\bPQconnect\\w*\\s*\\(|\\bPQconnectStart\\w*\\s*\\("}},
        {"schema check per connection",
         {QStringLiteral("server")},
         {"\\brefuseAhead\\s*\\(", "\\bsqlite3_open_v2\\s*\\(|\\bPRAGMA schema_version\\b"}},
        // Every act of a session that asks again before it goes on.
        {"schema check per connection", {QStringLiteral("server")}, {"\\brefuseNewerSchema\\s*\\("}},
        // The log folded by the server's own thread in place of SQLite's
        // folding at the commit, and a session's close kept apart from it
        // (so the last to close still removes the log).
        {"log folding",
         {QStringLiteral("server")},
         {"\\bsqlite3_wal_hook\\s*\\(|\\bsqlite3_wal_checkpoint_v2\\s*\\(|\\bcloseSession\\s*\\(|"
          "\\b(folding|closing)_\\s*=[^=]"}},
        // A commit part of which the disk refused, settled by the server
        // where SQLite took it for rolled back though its log may hold it.
        {"settled commit",
         {QStringLiteral("server")},
         {"\\bcommitRefusedByDisk\\s*\\(|\\bsettleRefusedCommit\\s*\\("}},
        // Where the program learns a save's end by the one mechanism that
        // tells a commit the disk left open as not known (common::SaveMarked,
        // or common::EndLeftOpenByDisk in a save's own mark loop), or tells
        // that end itself: each save and window that does so.
        {"settled commit",
         {QStringLiteral("src")},
         {"\\bSaveMarked\\s*\\(|\\bEndLeftOpenByDisk\\s*\\(|\\bErrCommitEndNotKnownOnDisk\\b"}},
        // Words that call the data folder damaged, or advise restoring it
        // or moving its files away: SQLite says the same of pages a disk
        // gave short as of damage, and such advice loses a log's saves.
        {"damage confirmed",
         {QStringLiteral("server/engine")},
         {"\"[^\"\\n]*(\\bdamaged\\b|\\b[Rr]estore\\b|\\b[Mm]ove\\b[^\"]*\\b(out of|away)\\b)"}},
        // How the C library keeps the heap's freed memory, and pages of
        // the heap mapped ahead of their first write, in place of the
        // kernel's mapping of each at that write: one choice for the whole
        // process.
        {"heap's memory",
         {QStringLiteral("src"), QStringLiteral("server"), QStringLiteral("components"),
          QStringLiteral("tools")},
         {"\\bmallopt\\s*\\(|\\bmalloc_trim\\s*\\(|\\bmadvise\\s*\\(|\\bMADV_POPULATE_\\w+|"
          "\\bMAP_POPULATE\\b"}},
    };
    return all;
}

// "server/engine/server.cpp server::makerGone" for every place, with the
// mechanisms whose patterns it matches.
QMap<QString, QSet<QString>> placesInSources()
{
    QMap<QString, QSet<QString>> places;
    QMap<QString, std::vector<sourcetree::Function>> read;
    for (const Rule &rule : rules()) {
        std::vector<QRegularExpression> patterns;
        for (const char *p : rule.allOf)
            patterns.emplace_back(QString::fromLatin1(p));
        for (const QString &folder : rule.folders)
            for (const QString &path :
                 sourcetree::Files(folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")})) {
                if (!read.contains(path))
                    read.insert(path, sourcetree::QualifiedFunctionsIn(sourcetree::CodeOf(
                                          sourcetree::Text(path), sourcetree::Literal::Keep)));
                const QString relative = path.mid(sourcetree::Root().size() + 1);
                for (const sourcetree::Function &f : read[path]) {
                    const bool all =
                        std::all_of(patterns.begin(), patterns.end(),
                                    [&](const QRegularExpression &p) { return p.match(f.body).hasMatch(); });
                    if (all)
                        places[QStringLiteral("place ") + relative + QLatin1Char(' ') + f.name]
                            << QString::fromLatin1(rule.mechanism);
                }
            }
    }
    return places;
}

TEST(ReplacedMechanisms, EachKeepsWhatTheLibraryOrKernelItReplacedGuaranteedAndEveryPlaceIsListed)
{
    const QMap<QString, QSet<QString>> found = placesInSources();
    const QMap<QString, sourcetree::InventoryRow> rows =
        sourcetree::InventoryRows(QStringLiteral("tests/structure/replaced_mechanisms.txt"));
    ASSERT_GE(found.size(), 6) << "the places were not found in the sources";
    QSet<QString> guaranteed;
    QStringList missing;
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        const std::string row = it.key().toStdString();
        if (it.key().startsWith(QLatin1String("place "))) {
            EXPECT_TRUE(Mechanisms.contains(it->how)) << row << ": no mechanism " << it->how.toStdString();
            EXPECT_TRUE(found.contains(it.key())) << "a row of no place: " << row;
            if (found.contains(it.key())) {
                EXPECT_TRUE(found[it.key()].contains(it->how))
                    << row << " is found as a place of "
                    << QStringList(found[it.key()].values()).join(", ").toStdString() << ", not of "
                    << it->how.toStdString();
            }
            sourcetree::ExpectNamedTests(it.key(), it->tests, "shows the mechanism where it lives");
            continue;
        }
        const QString mechanism = it.key().section(QStringLiteral(" / "), 0, 0);
        EXPECT_TRUE(Mechanisms.contains(mechanism) && it.key().contains(QLatin1String(" / ")))
            << "a guarantee row is \"<mechanism> / <guarantee>\", of one of the mechanisms: " << row;
        EXPECT_FALSE(it->how.isEmpty()) << row << " does not say what was guaranteed and how it is kept";
        sourcetree::ExpectNamedTests(it.key(), it->tests, "shows the guarantee still holds");
        guaranteed << mechanism;
    }
    for (const QString &m : Mechanisms)
        EXPECT_TRUE(guaranteed.contains(m)) << "the mechanism " << m.toStdString() << " has no guarantee row";
    for (auto it = found.begin(); it != found.end(); ++it)
        if (!rows.contains(it.key()))
            missing << it.key() + QStringLiteral(" | ") +
                           QStringList(it->values()).join(QStringLiteral(" or ")) + QStringLiteral(" | ");
    EXPECT_TRUE(missing.isEmpty()) << "places without their row in tests/structure/replaced_mechanisms.txt:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
}

} // namespace replaced_mechanisms

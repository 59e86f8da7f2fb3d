// The README is what a newcomer reads in a few minutes; the rest lives in a
// document for its reader, which the README links. Each heading the README
// once held lives in exactly one of them, and every file or folder of the
// source tree a document names is there.

#include "support/documents.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

const QString DocumentsRoot = QStringLiteral(RAD_SOURCE_DIR);

// The documents by reader the README sends its reader on to.
const QStringList DocumentsByReader = {
    QString::fromLatin1(documents::Windows),          QString::fromLatin1(documents::Workstation),
    QString::fromLatin1(documents::DepartmentServer), QString::fromLatin1(documents::SourceMap),
    QStringLiteral("server/demo/README.md"),
};

// Where each link of the README's (a relative one) leads, from the root.
QStringList documentsReadmeLinks()
{
    static const QRegularExpression link(QStringLiteral("\\]\\(([^)#:]+)(#[^)]*)?\\)"));
    QStringList targets;
    for (auto it = link.globalMatch(documents::Text(QLatin1String(documents::Readme))); it.hasNext();)
        targets << QDir::cleanPath(it.next().captured(1));
    return targets;
}

// The README and every document it links, by path.
QStringList documentsAll()
{
    QStringList all{QString::fromLatin1(documents::Readme)};
    for (const QString &target : documentsReadmeLinks())
        if (target.endsWith(QLatin1String(".md")) && !all.contains(target)) all << target;
    return all;
}

// The headings of a document, each line as written ("## Two commands").
QStringList documentHeadings(const QString &text)
{
    QStringList found;
    bool inCode = false;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("```"))) inCode = !inCode;
        if (!inCode && line.startsWith(QLatin1Char('#'))) found << line;
    }
    return found;
}

} // namespace

TEST(Documents, TheReadmeLinksEachDocumentByReaderAndEachIsThere)
{
    const QStringList links = documentsReadmeLinks();
    for (const QString &document : DocumentsByReader) {
        EXPECT_TRUE(links.contains(document)) << "the README does not link " << document.toStdString();
        EXPECT_TRUE(QFileInfo(DocumentsRoot + QLatin1Char('/') + document).isFile())
            << document.toStdString();
    }
    for (const QString &target : links)
        EXPECT_TRUE(QFileInfo::exists(DocumentsRoot + QLatin1Char('/') + target))
            << "the README links " << target.toStdString() << ", which is not there";
    // A document in docs/ that nothing links is one no reader finds.
    for (const QString &name :
         QDir(DocumentsRoot + QStringLiteral("/docs")).entryList({QStringLiteral("*.md")}))
        EXPECT_TRUE(links.contains(QStringLiteral("docs/") + name))
            << "docs/" << name.toStdString() << " is not linked from the README";
}

TEST(Documents, EachHeadingTheReadmeOnceHeldLivesInExactlyOneDocument)
{
    struct Moved {
        const char *heading;
        const char *document;
    };
    const Moved moved[] = {
        {"# Radiology department client", documents::Readme},
        {"## Two commands", documents::Readme},
        {"## Demo log-ins", documents::Readme},
        {"## What the program does now", documents::Windows},
        {"## On a department server", documents::DepartmentServer},
        {"### Encrypted, and to the department's own server", documents::DepartmentServer},
        {"### Through a connection pooler", documents::DepartmentServer},
        {"### Two roles of each department: the schema's owner and the workstations",
         documents::DepartmentServer},
        {"### Backing up and restoring", documents::DepartmentServer},
        {"### Before this release reaches the workstations", documents::DepartmentServer},
        {"## The mail server", documents::Workstation},
        {"## Files written and the world outside", documents::Workstation},
        {"## Where things are", documents::SourceMap},
        {"## What the system does not do (yet)", documents::Readme},
    };
    const QStringList all = documentsAll();
    for (const Moved &m : moved) {
        const QString heading = QString::fromUtf8(m.heading);
        QStringList holders;
        for (const QString &document : all)
            if (documentHeadings(documents::Text(document)).contains(heading)) holders << document;
        EXPECT_EQ(holders, QStringList{QString::fromLatin1(m.document)}) << m.heading;
    }
}

TEST(Documents, TheReadmeHoldsWhatANewcomerReadsAndSendsTheRestOn)
{
    const QStringList expected = {
        QStringLiteral("# Radiology department client"),
        QStringLiteral("## Two commands"),
        QStringLiteral("## Demo log-ins"),
        QStringLiteral("## A first walk"),
        QStringLiteral("## What the system does not do (yet)"),
        QStringLiteral("## Where to read next"),
    };
    EXPECT_EQ(documentHeadings(documents::Text(QLatin1String(documents::Readme))), expected);
}

TEST(Documents, EveryFileOrFolderOfTheSourceTreeTheyNameIsThere)
{
    // The source tree's own folders (a build folder inside it aside): a path
    // named in backticks that starts with one of them is a place in the tree.
    QSet<QString> folders;
    for (const QString &name : QDir(DocumentsRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (!name.startsWith(QLatin1String("build"))) folders.insert(name);
    ASSERT_TRUE(folders.contains(QStringLiteral("src")));
    static const QRegularExpression named(QStringLiteral("`([^`\\s<>*]+)`"));
    int checked = 0;
    for (const QString &document : documentsAll()) {
        for (auto it = named.globalMatch(documents::Text(document)); it.hasNext();) {
            const QString path = it.next().captured(1);
            if (!path.contains(QLatin1Char('/')) || !folders.contains(path.section(QLatin1Char('/'), 0, 0)))
                continue;
            ++checked;
            EXPECT_TRUE(QFileInfo::exists(DocumentsRoot + QLatin1Char('/') + path))
                << document.toStdString() << " names " << path.toStdString() << ", which is not there";
        }
    }
    EXPECT_GT(checked, 40) << "the documents name hardly any place of the tree: is the pattern still right?";
}

TEST(Documents, TheSourceMapNamesEveryInventory)
{
    const QString map = documents::Text(QLatin1String(documents::SourceMap));
    const QStringList inventories = QDir(DocumentsRoot + QStringLiteral("/tests/structure"))
                                        .entryList({QStringLiteral("*.txt")}, QDir::Files);
    ASSERT_FALSE(inventories.isEmpty());
    for (const QString &name : inventories)
        EXPECT_TRUE(map.contains(QStringLiteral("`tests/structure/") + name + QLatin1Char('`')))
            << documents::SourceMap << " does not name tests/structure/" << name.toStdString();
}

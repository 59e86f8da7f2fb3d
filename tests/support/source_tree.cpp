#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace sourcetree {

QString Root()
{
    return QStringLiteral(RAD_SOURCE_DIR);
}

QString Text(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList Files(const QString &folder, const QStringList &patterns)
{
    QStringList files;
    for (QDirIterator it(Root() + QLatin1Char('/') + folder, patterns, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        files << it.next();
    files.sort();
    return files;
}

QSet<QString> TestNames()
{
    static const QRegularExpression test(
        QStringLiteral("\\bTEST(?:_F|_P)?\\(\\s*(\\w+)\\s*,\\s*(\\w+)\\s*\\)"));
    QSet<QString> names;
    for (const QString &path : Files(QStringLiteral("tests"), {QStringLiteral("*.cpp")}))
        for (auto it = test.globalMatch(Text(path)); it.hasNext();) {
            const auto m = it.next();
            names.insert(m.captured(1) + QLatin1Char('.') + m.captured(2));
        }
    return names;
}

QMap<QString, InventoryRow> InventoryRows(const QString &file)
{
    QMap<QString, InventoryRow> rows;
    for (const QString &line : Text(Root() + QLatin1Char('/') + file).split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QStringList cells = line.split(QStringLiteral(" | "));
        EXPECT_EQ(cells.size(), 3) << "a row of three cells: " << line.toStdString();
        if (cells.size() != 3) continue;
        rows.insert(cells[0].trimmed(), {cells[1].trimmed(), cells[2].trimmed()});
    }
    return rows;
}

void ExpectNamedTests(const QString &place, const QString &tests, const char *showing)
{
    static const QSet<QString> known = TestNames();
    const QStringList named = tests.split(QStringLiteral(", "), Qt::SkipEmptyParts);
    EXPECT_FALSE(named.isEmpty()) << place.toStdString() << " names no test that " << showing;
    for (const QString &name : named)
        EXPECT_TRUE(known.contains(name)) << place.toStdString() << " names no test " << name.toStdString();
}

} // namespace sourcetree

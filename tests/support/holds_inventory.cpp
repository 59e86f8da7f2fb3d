/*
 * Turns the lines of a text file that begin with "holds " into one record per save and compares
 * two records by their holds' normalised names. ReadSaveHolds passes each hold through HoldName,
 * so ShareAHold needs only plain string comparison. A malformed line still gives a record, so a
 * caller looks at its fault before relying on the other fields.
 */
#include "support/holds_inventory.h"

#include "support/source_tree.h"

#include <QRegularExpression>

namespace holdsinventory {

// Cuts at the first bracket: "turn RADIOLOGY..tbX (each key)" gives "turn radiology..tbx", so
// holds keyed differently compare equal.
QString HoldName(const QString &hold)
{
    return hold.section(QLatin1Char('('), 0, 0).trimmed().toLower();
}

bool ShareAHold(const SaveHolds &one, const SaveHolds &other)
{
    for (const QString &name : one.names)
        if (other.names.contains(name)) return true;
    return false;
}

std::vector<SaveHolds> ReadSaveHolds()
{
    static const QLatin1String word("holds ");
    static const QRegularExpression function(QStringLiteral("\\(([\\w:]+)"));
    std::vector<SaveHolds> saves;
    const QStringList text =
        sourcetree::Text(QStringLiteral(RAD_SOURCE_DIR "/tests/structure/writes_inventory.txt")).split('\n');
    for (int i = 0; i < text.size(); ++i) {
        const QString line = text.at(i).trimmed();
        if (!line.startsWith(word)) continue;
        SaveHolds s;
        s.line = i + 1;
        const QStringList cells = line.mid(word.size()).split(QLatin1Char('|'));
        // Such a record keeps only its line number and fault; its lists stay empty.
        if (cells.size() != 4) {
            s.fault = QStringLiteral("a save's holds in four cells: ") + line;
            saves.push_back(s);
            continue;
        }
        s.save = cells.at(0).trimmed();
        s.function = function.match(s.save).captured(1);
        for (const QString &write : cells.at(1).split(QLatin1Char(','), Qt::SkipEmptyParts))
            s.writes << write.trimmed();
        for (const QString &hold : cells.at(2).split(QLatin1Char('>'), Qt::SkipEmptyParts)) {
            s.holds << hold.trimmed();
            s.names << HoldName(hold);
            // A single hold marked "(each " already counts as several.
            s.several = s.several || hold.contains(QLatin1String("(each "));
        }
        s.several = s.several || s.names.size() > 1;
        if (s.names.isEmpty()) s.fault = QStringLiteral("no hold");
        const QString tests = cells.at(3).trimmed();
        if (tests != QLatin1String("one hold"))
            for (const QString &t : tests.split(QLatin1Char(','), Qt::SkipEmptyParts))
                s.tests << t.trimmed();
        saves.push_back(s);
    }
    return saves;
}

} // namespace holdsinventory

/*
 * Looks up the notice that belongs to a schema step, tells whether its query can be read, writes
 * the query's table names for a server and turns the rows into a sentence. The notices sit in a
 * static list, so a pointer from the lookup stays valid while the program runs. The readability
 * check goes through the same name scan as the rewriting, so both see the same tables.
 */
#include "server/schema/step_notices.h"

#include <QRegularExpression>

namespace server::schema {

namespace {

const std::vector<StepNotice> &notices()
{
    static const std::vector<StepNotice> all = {
        // A rights row whose isActive was NULL granted its employee every
        // right of the row at the last release's log-in, but not the
        // verification of results nor the cancellation of a verified one,
        // which read it as set aside: in force now, it grants those too.
        {QStringLiteral("RADIOLOGY"), QStringLiteral("741_rights_rows_in_force.sql"),
         QStringLiteral("SELECT r.EmployeeID, p.LastName, p.FirstName FROM {RADIOLOGY}.tbRadioUserRights r "
                        "LEFT JOIN {PASSWORD}.tbPasswordMain p ON p.EmployeeID = r.EmployeeID "
                        "WHERE r.isActive IS NULL ORDER BY r.EmployeeID"),
         QStringLiteral("The rights rows of %1 that named no state (isActive empty) are now in force: %2. "
                        "Besides the rights the last release gave them at log-in, they may now verify "
                        "results where their verify rights name the section, and cancel verified results "
                        "where their rows grant right 35; check their rights in \"User Access Rights\".")},
    };
    return all;
}

} // namespace

const StepNotice *noticeOf(const QString &database, const QString &file)
{
    for (const StepNotice &notice : notices())
        if (notice.database.compare(database, Qt::CaseInsensitive) == 0 &&
            notice.file.compare(file, Qt::CaseInsensitive) == 0)
            return &notice;
    return nullptr;
}

QString noticeWords(const StepNotice &notice, const std::vector<QStringList> &rows)
{
    QStringList named;
    for (const QStringList &row : rows) {
        // value() gives an empty text for a column the row does not have, so a short row ends in
        // the bare code and not out of range.
        const QString code = row.value(0).trimmed();
        const QString last = row.value(1).trimmed();
        const QString first = row.value(2).trimmed();
        QString name = last;
        // The comma needs a last name before it: with an empty last name and "Maria" as the first,
        // the name is "Maria" and not ", Maria".
        if (!first.isEmpty()) name += (name.isEmpty() ? QString() : QStringLiteral(", ")) + first;
        named << (name.isEmpty() ? code : code + QLatin1Char(' ') + name);
    }
    const QString count =
        QStringLiteral("%1 %2")
            .arg(rows.size())
            .arg(rows.size() == 1 ? QStringLiteral("employee") : QStringLiteral("employees"));
    // Both texts go in with one arg() call, so a "%1" or "%2" inside a name is not taken for a
    // place to fill.
    return notice.words.arg(count, named.join(QStringLiteral("; ")));
}

QString placedNames(const QString &sql, const std::function<QString(const QString &, const QString &)> &place)
{
    static const QRegularExpression name(QStringLiteral("\\{([A-Z_]+)\\}\\.(\\w+)"));
    QString out;
    qsizetype at = 0;
    for (auto it = name.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The text between two names is copied as it stands; for "{RADIOLOGY}.tbRadioUserRights r"
        // place gets "RADIOLOGY" and "tbRadioUserRights", and " r" follows with the next piece.
        out += sql.mid(at, m.capturedStart() - at);
        out += place(m.captured(1), m.captured(2));
        at = m.capturedEnd();
    }
    // The rest after the last name; when nothing matched, at is still 0 and this is the whole
    // text.
    return out + sql.mid(at);
}

bool noticeReadable(const StepNotice &notice, const std::function<qlonglong(const QString &)> &versionBefore)
{
    bool readable = true;
    // The rewritten text is thrown away: the call serves to visit the names. After the first
    // database with version 0 the versions are no longer asked for, and a query that names no
    // table counts as readable.
    placedNames(notice.whom, [&](const QString &database, const QString &table) {
        readable = readable && versionBefore(database) > 0;
        return table;
    });
    return readable;
}

} // namespace server::schema

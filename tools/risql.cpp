// risql: runs T-SQL against the embedded server's databases and prints what
// comes back, for support staff and for trying the dialect from outside.
//
//   risql [-d DIR] [-t SECONDS] [-Q "text"]
//
// Without -Q the text is read from standard input; lines reading GO separate
// batches. Each batch may run for the connection's command time-out (30
// seconds; -t sets another, 0 for none) and then fails with the server's
// time-out error. What PRINT says prints first, then each result set as
// tab-separated text with a header row and "(N rows affected)". An error prints its message and ends the run
// with a non-zero exit status.
//
// On the department's PostgreSQL server it creates or upgrades the
// department database and, when asked, loads the demo department into it:
//
//   risql --department (--service NAME | [--host HOST] [--port PORT] --database NAME)
//         [--user NAME] [--sslmode MODE] [--cafile FILE] [--time-zone ZONE] [--demo]
//
// A server not on this machine is reached encrypted, its certificate
// verified for its name by the system's authorities or by those of the file
// --cafile names, unless --sslmode (or the service file, or PGSSLMODE) says
// otherwise, as a workstation reaches it (server/pg/transport.h). The
// database is created when missing (through the server's "postgres"
// database), the department's time zone set on it when --time-zone names
// one (schema.h), its schema brought up to the program's (indexes it lacks
// made), and with --demo the demo department copied in when the database
// holds no rows yet. The password comes from ~/.pgpass or the service file
// (or libpq's PGPASSWORD), never from the command line.

#include "server/connection/embedded_connection.h"
#include "server/pg/schema.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>
#include <optional>

namespace {

QString cell(QString text)
{
    // One row per line, one column per tab, whatever the values hold.
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

void print(QTextStream &out, const platform::Recordset &rs)
{
    QStringList header;
    for (int i = 0; i < rs.FieldCount(); ++i)
        header << cell(rs.Field(i).name);
    out << header.join(QLatin1Char('\t')) << '\n';
    for (const auto &row : rs.Rows()) {
        QStringList values;
        values.reserve(qsizetype(row.size()));
        for (const auto &v : row)
            values << cell(platform::valueText(v));
        out << values.join(QLatin1Char('\t')) << '\n';
    }
    out << "(" << rs.RecordCount() << (rs.RecordCount() == 1 ? " row affected)\n" : " rows affected)\n");
}

int usage()
{
    std::fputs("usage: risql [-d DIR] [-t SECONDS] [-Q \"text\"]\n"
               "       risql --department (--service NAME | [--host HOST] [--port PORT] --database NAME)\n"
               "             [--user NAME] [--sslmode MODE] [--cafile FILE] [--time-zone ZONE] [--demo]\n",
               stderr);
    return 2;
}

// Creates or upgrades the department database the options name.
int department(const QStringList &args)
{
    server::pg::Settings settings;
    settings.words.allowClear = QStringLiteral("--sslmode disable (or --sslmode prefer)");
    settings.words.ownAuthority = QStringLiteral("--cafile FILE");
    bool demo = false;
    QString zone;
    QTextStream out(stdout);
    QTextStream err(stderr);
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        const bool value = i + 1 < args.size();
        if (a == QLatin1String("--department")) {
        } else if (a == QLatin1String("--demo")) {
            demo = true;
        } else if (a == QLatin1String("--service") && value) {
            settings.service = args[++i];
        } else if (a == QLatin1String("--host") && value) {
            settings.host = args[++i];
        } else if (a == QLatin1String("--port") && value) {
            bool ok = false;
            settings.port = args[++i].toInt(&ok);
            if (!ok || settings.port <= 0 || settings.port > 65535) return usage();
        } else if (a == QLatin1String("--database") && value) {
            settings.database = args[++i];
        } else if (a == QLatin1String("--user") && value) {
            settings.user = args[++i];
        } else if (a == QLatin1String("--sslmode") && value) {
            settings.sslmode = args[++i];
        } else if (a == QLatin1String("--cafile") && value) {
            settings.caFile = args[++i];
        } else if (a == QLatin1String("--time-zone") && value && !args[i + 1].trimmed().isEmpty()) {
            zone = args[++i];
        } else if (a.startsWith(QLatin1String("--password"))) {
            err << "The password is never given on the command line: put it in ~/.pgpass or the service "
                   "file.\n";
            return 2;
        } else {
            return usage();
        }
    }
    if (settings.service.isEmpty() && settings.database.isEmpty()) return usage();
    try {
        // Each step of an upgrade and each wait, once as it changes.
        server::schema::UpgradeOptions upgrade;
        upgrade.tellStep = [&err, told = QString()](const QString &step) mutable {
            if (step == told) return;
            told = step;
            err << step << '\n';
            err.flush();
        };
        // What a step changed that the administrator must know (whom it gave
        // rights): kept with the command's answer, not only among the steps.
        QStringList changes;
        upgrade.tellChange = [&changes](const QString &change) { changes << change; };
        const server::pg::DepartmentCreated done =
            server::pg::createDepartment(settings, demo, upgrade, zone);
        if (done.databaseCreated) out << "Created the database " << settings.describe() << ".\n";
        out << done.zoneWords << '\n';
        out << (done.schemaApplied ? "Brought the schema of " : "The schema of ") << settings.describe()
            << (done.schemaApplied ? " up to date.\n" : " is up to date.\n");
        for (const QString &change : changes)
            out << change << '\n';
        if (done.indexesCreated > 0)
            out << "Made " << done.indexesCreated << (done.indexesCreated == 1 ? " index" : " indexes")
                << " the database lacked.\n";
        if (done.demoLoaded) out << "Loaded the demo department.\n";
        if (!done.note.isEmpty()) out << done.note << '\n';
    } catch (const platform::DbError &e) {
        out.flush();
        err << "Msg " << e.Number() << ": " << e.Description() << '\n';
        return 1;
    } catch (const std::exception &e) {
        out.flush();
        err << e.what() << '\n';
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString folder, query;
    bool haveQuery = false;
    std::optional<int> timeout;
    const QStringList args = app.arguments();
    if (args.contains(QLatin1String("--department"))) return department(args);
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("-d") && i + 1 < args.size()) {
            folder = args[++i];
        } else if (args[i] == QLatin1String("-t") && i + 1 < args.size()) {
            bool ok = false;
            timeout = args[++i].toInt(&ok);
            if (!ok || *timeout < 0) return usage();
        } else if (args[i] == QLatin1String("-Q") && i + 1 < args.size()) {
            query = args[++i];
            haveQuery = true;
        } else {
            return usage();
        }
    }
    QStringList batches;
    if (haveQuery) {
        batches << query;
    } else {
        QTextStream in(stdin);
        static const QRegularExpression go(QStringLiteral("^\\s*GO\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::MultilineOption);
        batches = in.readAll().split(go);
    }

    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        server::EmbeddedConnection connection(folder);
        connection.Open();
        if (timeout) connection.CommandTimeout = *timeout;
        for (const QString &batch : batches) {
            if (batch.trimmed().isEmpty()) continue;
            long affected = 0;
            std::vector<platform::Recordset> sets;
            try {
                sets = connection.ExecuteAll(batch, &affected);
            } catch (...) {
                for (const QString &m : connection.session()->takeMessages())
                    out << m << '\n';
                throw;
            }
            for (const QString &m : connection.session()->takeMessages())
                out << m << '\n';
            for (const auto &rs : sets)
                print(out, rs);
            if (affected > 0 || sets.empty())
                out << "(" << affected << (affected == 1 ? " row affected)\n" : " rows affected)\n");
            out.flush();
        }
    } catch (const platform::DbError &e) {
        out.flush();
        err << "Msg " << e.Number() << ": " << e.Description() << '\n';
        return 1;
    } catch (const std::exception &e) {
        out.flush();
        err << e.what() << '\n';
        return 1;
    }
    return 0;
}

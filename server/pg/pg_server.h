#pragma once
// The department's server on PostgreSQL: what the workstation's sessions on
// it share.
//
// One PostgreSQL database holds the department; each server database is a
// schema of it named in upper case ("RADIOLOGY", "PATIENT_DATA", ...). The
// stored procedures are the program's own (server/procs), registered here as
// the embedded server registers them, and run in the calling workstation's
// session. The catalogue the translation uses (dialect/catalogue.h) is read
// from information_schema when first needed and again after a statement made,
// altered or dropped a table, view or index.

#include "server/dialect/catalogue.h"
#include "server/engine/registry.h"
#include "server/pg/link.h"
#include "server/schema/upgrade.h"

#include <QHash>
#include <QMutex>

#include <future>
#include <optional>

#include <memory>

namespace server::pg {

class Session;

class DepartmentServer : public std::enable_shared_from_this<DepartmentServer> {
public:
    // The program's server: its procedures registered and, at the first
    // session, the database brought up to the program's schema (or refused
    // when a newer release upgraded it: schema.h). Without `program`, a bare
    // server for tests, its procedures their own. Connects nothing yet: each
    // session has its own link.
    // The first session's upgrade tells its steps and waits through
    // `upgrade` (schema/upgrade.h).
    explicit DepartmentServer(Settings settings, bool program = true, schema::UpgradeOptions upgrade = {});
    ~DepartmentServer();
    DepartmentServer(const DepartmentServer &) = delete;
    DepartmentServer &operator=(const DepartmentServer &) = delete;

    const Settings &settings() const { return settings_; }
    ProcedureRegistry &procedures() { return registry_; }
    const engine::Registry &registry() const { return registry_; }

    // A new session on a link of its own; raises platform::DbError naming the
    // server when it cannot connect, or saying why its schema cannot be used.
    std::unique_ptr<Session> openSession();

    // The tables as translations see them, read through `link` when not
    // known (or no longer).
    std::shared_ptr<const dialect::Catalogue> catalogue(Link &link);
    void schemaChanged();
    // Reads the catalogue on a connection of its own (set up by
    // `sessionScript`, as a session's) while the program goes on, when it
    // is not known and no such read is under way: the program asks for it
    // once its connection is open, so that the log-in's first statement
    // finds it read while the user typed. The first session that needs it
    // waits for it and keeps it; one that failed, or that the schema changed
    // after, leaves the session to read its own as before.
    void readCatalogueAhead(const QString &sessionScript);

    // The declared spelling of a column known by its lower-case name: its
    // comment in the database when it has one, else the schema files'
    // (declared_names.h); empty when none. Result fields of `*` come back
    // lower case and take it.
    QString declaredName(const QString &lowerName);

private:
    Settings settings_;
    bool program_ = true;
    schema::UpgradeOptions upgrade_;
    bool schemaReady_ = false;
    engine::Registry registry_;
    QMutex mutex_;
    QMutex schemaMutex_;
    std::shared_ptr<const dialect::Catalogue> catalogue_;
    quint64 generation_ = 0;
    // The catalogue with its columns' declared spellings, as one read gives them.
    struct CatalogueRead {
        std::shared_ptr<const dialect::Catalogue> catalogue;
        QHash<QString, QString> declared;
    };
    // The read under way on a connection of its own (none when not asked
    // for, or taken), and the schema's generation when it was asked for.
    // Its destruction waits for it, so the server outlives its connection;
    // the server's end cancels it first (`aheadStop_`), so that a program
    // closed at the log-in dialog while the read waits on a table or view
    // another session holds ends at once, not at the read's bound.
    struct AheadStop;
    std::shared_ptr<AheadStop> aheadStop_;
    std::future<std::optional<CatalogueRead>> ahead_;
    quint64 aheadGeneration_ = 0;
    QHash<QString, QString> declared_; // lower case -> declared, from the columns' comments
};

// The catalogue of a department database as information_schema describes
// it: every table and view of each server database's schema, columns in
// order. A column's kind: text under rad.radci -> Collated, timestamp ->
// DateTime, numeric(19,4) -> Money, anything else Other. A column's
// declared spelling is its comment when the comment names it (schema files
// create names unquoted, so PostgreSQL keeps them in lower case).
// `declared`, when given, receives lower case -> declared spelling of the
// columns whose comment names them.
std::shared_ptr<const dialect::Catalogue> readCatalogue(Link &link,
                                                        QHash<QString, QString> *declared = nullptr);

} // namespace server::pg

#pragma once
// A department on the test cluster set up as the department server's guide
// (docs/department-server.md) says, its SQL blocks read from it and run with psql: the two
// roles, the database the owner owns, the owner's schema made by
// createDepartment (as risql --department makes it) with the test's zone,
// and the workstations' grants. Roles belong to the cluster, shared by the
// tests running at once: each department's are named after its database,
// as the guide names a department's roles on a server with others.

#include "server/pg/link.h"
#include "support/pg_test.h"

#include <QString>

namespace readmedept {

// The guide's SQL block that begins with `firstLine` (its first line
// included), as the guide has it.
QString block(const QString &firstLine);

// The superuser's and the owner's blocks, by their first lines.
extern const char *const SuperuserBlock; // "-- As a superuser of the server:"
extern const char *const OwnerBlock;     // "-- As radiology_owner, ... after risql --department:"

// Runs `sql` with psql, as `user` on `database` of the cluster `cluster`,
// stopping at its first error; throws std::runtime_error with psql's words.
void psql(const server::pg::Settings &cluster, const QString &user, const QString &database,
          const QString &sql);

// The guide's roles of a department, named as its rule for a department
// on a server with others names them (the guide's sentence "..., runs them
// with every `radiology` replaced by ..."): after the department's
// database. Dropped when it goes, after the database that needs them.
class Roles {
public:
    Roles() = default;
    ~Roles();
    Roles(const Roles &) = delete;
    Roles &operator=(const Roles &) = delete;
    // Names the roles after `database`, as the guide's rule does; throws
    // std::runtime_error when the guide gives no such rule.
    void nameAfter(const QString &database);
    // The guide's text for the department's database: its roles and its
    // database named as the rule names them.
    QString named(const QString &sql) const;
    QString database, owner, workstation;
};

// One department made as the guide says, in a database of the test's own.
struct Department {
    Department();
    Roles roles;
    pgtest::Database place;
    server::pg::Settings owner, workstation;
    // Runs one of the guide's blocks (by its first line) as the cluster's
    // superuser on the department's database, with the department's names.
    void asSuperuser(const QString &firstLine) const;
};

} // namespace readmedept

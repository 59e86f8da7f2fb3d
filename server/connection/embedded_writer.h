/*
 * The table's key is read once, at construction, and each write or delete then locks the session
 * afresh, so a writer may outlive its session but raises an error when used after that.
 */
#pragma once
// Writes the rows of an updatable recordset back to their table in the
// embedded server.

#include "platform/database/database.h"
#include "server/engine/server.h"

#include <memory>

namespace server {

class EmbeddedWriter : public platform::RecordsetWriter {
public:
    EmbeddedWriter(std::weak_ptr<server::Session> session, QString database, QString table);

    // An empty `original` means a new row. Otherwise the three lists run in parallel, one entry
    // per field. Returns the row to show from now on.
    std::vector<QVariant> writeRow(const std::vector<platform::FieldInfo> &fields,
                                   const std::vector<QVariant> &original,
                                   const std::vector<QVariant> &changed) override;
    void deleteRow(const std::vector<platform::FieldInfo> &fields,
                   const std::vector<QVariant> &original) override;

private:
    std::shared_ptr<server::Session> session() const;
    // A condition finding the stored row `original` was read from.
    struct Match {
        QString where;
        // One value for each "?" in `where`, in the same order; null tests add none.
        QVariantList values;
    };
    Match match(const std::vector<platform::FieldInfo> &fields, const std::vector<QVariant> &original,
                const std::vector<bool> &changing) const;
    qlonglong runReturningRowid(server::Session &session, const QString &sql,
                                const QVariantList &values) const;
    std::vector<QVariant> reread(server::Session &session, const std::vector<platform::FieldInfo> &fields,
                                 const std::vector<QVariant> &values, qlonglong rowid);
    QString qualified() const;

    std::weak_ptr<server::Session> session_;
    QString database_;
    QString table_;
    // In key order; empty when the table has no primary key.
    QStringList primaryKey_;
};

} // namespace server

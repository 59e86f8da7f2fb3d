#pragma once
// Writes the rows of an updatable recordset back to their table on the
// department's PostgreSQL server.

#include "platform/database/database.h"

#include <QHash>
#include <QStringList>

#include <memory>

namespace server::pg {
class Session;
}

namespace server {

class PgWriter : public platform::RecordsetWriter {
public:
    // `schema` and `table` as PostgreSQL names them ("RADIOLOGY", "tbfingerprint").
    PgWriter(std::weak_ptr<pg::Session> session, QString schema, QString table);

    std::vector<QVariant> writeRow(const std::vector<platform::FieldInfo> &fields,
                                   const std::vector<QVariant> &original,
                                   const std::vector<QVariant> &changed) override;
    void deleteRow(const std::vector<platform::FieldInfo> &fields,
                   const std::vector<QVariant> &original) override;

private:
    std::shared_ptr<pg::Session> session() const;
    QString qualified() const;
    // A condition finding the stored row `original` was read from, its
    // values numbered from `firstParameter`.
    QString match(const std::vector<platform::FieldInfo> &fields, const std::vector<QVariant> &original,
                  const std::vector<bool> &changing, int firstParameter, QVariantList &values) const;
    std::vector<QVariant> storedRow(const std::vector<platform::FieldInfo> &fields,
                                    const std::vector<QVariant> &values, const QString &sql,
                                    const QVariantList &params);

    std::weak_ptr<pg::Session> session_;
    QString schema_;
    QString table_;
    QString placed(const QString &column, int position) const;

    QStringList primaryKey_;
    QHash<QString, QString> types_; // column -> its type as PostgreSQL writes it
};

} // namespace server

#pragma once
// The server's stored procedures and fn_ functions, by name.

#include "server/procedure.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <mutex>
#include <vector>

namespace server::engine {

struct RegisteredFunction {
    QByteArray sqlName; // the name SQL text calls it by: "fn_LabComputeAge"
    int argCount = -1;
    ScalarFunction function;
    // Registered with its parameters: their count is checked at each call.
    bool checked = false;
    QStringList parameters;
    // A table-valued function: its result columns and body.
    QStringList columns;
    TableFunction table;
};

class Registry : public ProcedureRegistry {
public:
    void addProcedure(const QString &name, Procedure procedure) override;
    void addFunction(const QString &name, int argCount, ScalarFunction function) override;
    void addFunction(const QString &name, const QStringList &parameters, ScalarFunction function) override;
    void addTableFunction(const QString &name, const QStringList &parameters, const QStringList &columns,
                          TableFunction function) override;

    // The procedure `name` (as written after its database and owner) of
    // `database` (canonical); one of that name in another database when it is
    // the only one. Null when there is none.
    std::shared_ptr<const Procedure> findProcedure(const QString &database, const QString &name) const;
    // Every procedure registered, as "DATABASE..name" (the name spelt as
    // registered), in order of name.
    QStringList procedureNames() const;

    size_t functionCount() const;
    std::vector<std::shared_ptr<const RegisteredFunction>> functionsFrom(size_t index) const;

    // "RADIOLOGY..spX", "[Radiology].[dbo].[spX]", "spX" -> {"RADIOLOGY", "spX"}.
    static std::pair<QString, QString> splitName(const QString &name);

private:
    mutable std::mutex mutex_;
    QHash<QString, std::shared_ptr<const Procedure>> procedures_; // "RADIOLOGY.spx"
    QHash<QString, QStringList> keysByName_;                      // "spx" -> keys
    QHash<QString, QString> spelled_;                             // key -> "RADIOLOGY..spX"
    std::vector<std::shared_ptr<const RegisteredFunction>> functions_;
    void add(std::shared_ptr<RegisteredFunction> function);
};

} // namespace server::engine

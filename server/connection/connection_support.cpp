#include "server/connection/connection_support.h"

namespace server::connection_support {

using namespace platform;

Recordset toRecordset(ResultSet &&result, std::shared_ptr<RecordsetWriter> writer)
{
    return Recordset(std::move(result.fields), std::move(result.rows), std::move(writer));
}

QString quoted(const QString &identifier)
{
    QString s = identifier;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    if (valueIsNull(a) || valueIsNull(b)) return valueIsNull(a) == valueIsNull(b);
    return a == b && valueText(a) == valueText(b);
}

bool approximate(const QVariant &v)
{
    return v.typeId() == QMetaType::Double || v.metaType() == QMetaType::fromType<Currency>();
}

DbError rowNotFound()
{
    return DbError(-2147217864,
                   QStringLiteral("Row cannot be located for updating. Some values may have been "
                                  "changed since it was last read."));
}

} // namespace server::connection_support

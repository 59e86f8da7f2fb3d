#include "procs_fixture.h"

namespace procstest {

QString allText(const platform::Recordset &rs)
{
    QStringList out;
    for (const auto &row : rs.Rows()) {
        QStringList values;
        for (const auto &v : row)
            values << platform::valueText(v);
        out << values.join(QLatin1Char('|'));
    }
    return out.join(QLatin1Char(';'));
}

server::ServerOptions procsOptions(bool withDemo)
{
    server::ServerOptions options;
    options.loadDemoData = withDemo;
    options.registerProcedures = true;
    return options;
}

void ProcsFixture::SetUp()
{
    ASSERT_TRUE(data_.isValid());
    server::dialect::setClock([] { return QDateTime(QDate(2026, 12, 1), QTime(14, 5, 9)); });
    db = connect();
}

std::unique_ptr<server::EmbeddedConnection> ProcsFixture::connect() const
{
    auto c = std::make_unique<server::EmbeddedConnection>(folder(), procsOptions(false));
    c->Open();
    return c;
}

void ProcsFixture::TearDown()
{
    db.reset();
    server::dialect::setClock({});
}

} // namespace procstest

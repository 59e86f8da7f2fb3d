/*
 * Gives each test its own place with an open connection, under a clock fixed at 14:05:09 on 1
 * December 2026, and flattens recordsets into text. The clock is set outside the fixture object,
 * so TearDown has to clear it.
 */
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
    server::dialect::setClock([] { return QDateTime(QDate(2026, 12, 1), QTime(14, 5, 9)); });
    place_ = std::make_unique<testbackend::Place>(testbackend::Start::Schema);
    db = connect();
}

std::unique_ptr<platform::Connection> ProcsFixture::connect() const
{
    return place_->connect();
}

void ProcsFixture::TearDown()
{
    // The connection is closed before the place it was opened on goes.
    db.reset();
    place_.reset();
    server::dialect::setClock({});
}

} // namespace procstest

// A department database made before the request rows kept their patient's
// name gets it on its next upgrade, on either server: worked out for the
// rows it holds in every section's request table, and kept by the server for
// rows written or renamed afterwards.
#include "server/connection/pg_connection.h"
#include "server/engine/server.h"
#include "server/pg/schema.h"
#include "support/pg_test.h"
#include "support/server_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Rows stored by the release before the name, one in each section's table.
const char *const rowsBeforeTheName[] = {
    "INSERT INTO tbXRRequest (RequestNum, LastName, FirstName, MiddleName) VALUES "
    "('R1', 'Santos', 'Maria', 'Lopez'), ('R2', NULL, 'Nameless', 'Cruz'), ('R3', ' ', '', ' ')",
    "INSERT INTO tbCTRequest (RequestNum, LastName, FirstName, MiddleName) VALUES "
    "('C1', ' O''Hanlon ', ' Aoife', NULL)",
    "INSERT INTO tbULRequest (RequestNum, LastName, FirstName, MiddleName) VALUES "
    "('U1', 'D`Souza', ' ', '  ')",
    "INSERT INTO tbMRIRequest (RequestNum, LastName, FirstName, MiddleName) VALUES "
    "('M1', 'Peña', 'José', 'Ibáñez')",
    "INSERT INTO tbMammoMaster (RequestNum, LastName, FirstName, MiddleName) VALUES "
    "('A1', 'Villanueva-Dela Cruz y Montemayor', 'Maximiliano Bartolome', 'Santillana-Roque')",
    "INSERT INTO tbOBULRequest (RequestNum, LastName, FirstName, MiddleName) VALUES "
    "('O1', 'Reyes', '', 'Luz')",
    "INSERT INTO tbNucMaster (RequestNum, LastName, FirstName, MiddleName) VALUES "
    "('N1', 'Quigley', NULL, NULL)",
    "INSERT INTO tbRequestMaster (RequestNum, LastName, FirstName, MiddleName) VALUES "
    "('P1', NULL, NULL, NULL)",
};
// One request per entry, in number order. Blanks around a part are dropped (' O'Hanlon ' and '
// Aoife' give "O'Hanlon, Aoife"), and the comma comes only between a last name and something after
// it: N1 has a last name alone, R2 none. R3 holds only blanks and P1 only nulls, so both read as
// "-". A backtick stays as stored.
const char *const namesAfterTheUpgrade =
    "A1|Villanueva-Dela Cruz y Montemayor, Maximiliano Bartolome Santillana-Roque;"
    "C1|O'Hanlon, Aoife;M1|Peña, José Ibáñez;N1|Quigley;O1|Reyes, Luz;P1|-;"
    "R1|Santos, Maria Lopez;R2|Nameless Cruz;R3|-;U1|D`Souza";

// Written and renamed afterwards, as an older workstation writes them.
const QString renamedAfterTheUpgrade = QString::fromUtf8(
    "INSERT INTO RADIOLOGY..tbXRRequest (RequestNum, LastName, FirstName, MiddleName) VALUES "
    "('R4', 'Tanaka', 'Baby Boy', NULL) "
    "UPDATE RADIOLOGY..tbXRRequest SET LastName = 'SANTOS' WHERE RequestNum = 'R1' "
    "UPDATE RADIOLOGY..tbNucMaster SET FirstName = 'Ian' WHERE RequestNum = 'N1' "
    "UPDATE RADIOLOGY..tbRequestMaster SET MiddleName = 'Uy' WHERE RequestNum = 'P1'");
// Against the list above, R1 changes its last name and keeps the rest, N1 gains its comma with its
// first name, P1 goes from no name to "Uy", and R4 is new. The other rows must stay as they were.
const char *const namesAfterTheRenames =
    "A1|Villanueva-Dela Cruz y Montemayor, Maximiliano Bartolome Santillana-Roque;"
    "C1|O'Hanlon, Aoife;M1|Peña, José Ibáñez;N1|Quigley, Ian;O1|Reyes, Luz;P1|Uy;"
    "R1|SANTOS, Maria Lopez;R2|Nameless Cruz;R3|-;R4|Tanaka, Baby Boy;U1|D`Souza";

// One query reaches the rows of all eight tables. The "-" tells a null name from an empty one,
// which would leave nothing after the bar, and the order makes the joined text comparable.
const QString storedPatientNames =
    "SELECT RequestNum, ISNULL(PatientName, '-') FROM RADIOLOGY..tbRadiologyRequests ORDER BY RequestNum";

// Both overloads must write the same form, number|name joined by semicolons, since both servers
// are held to the same expected texts.
QString patientNameRows(platform::Recordset rs)
{
    QStringList got;
    for (; !rs.Eof(); rs.MoveNext())
        got << rs.Text(0) + "|" + rs.Text(1);
    return got.join(';');
}

QString patientNameRows(const server::ResultSet &result)
{
    QStringList got;
    for (const auto &row : result.rows)
        got << platform::valueText(row[0]) + "|" + platform::valueText(row[1]);
    return got.join(';');
}

} // namespace

TEST(PatientNameUpgrade, AnEarlierDatabaseGetsTheNamesAndTheServerKeepsThemOnBothServers)
{
    QTemporaryDir files;
    // Both halves build their earlier database from this folder. If it held the step that adds the
    // name, the rows would no longer be older than the name, and filling in existing rows would go
    // untested.
    servertest::copySchemaFilesUpTo(files.path(), 669);
    {
        SCOPED_TRACE("department server");
        pgtest::Database department;
        server::pg::Link link(department.settings());
        server::pg::applySchema(link, files.path());
        // The insert texts name their tables without a schema, so this link has to find them by
        // its search path.
        link.exec(QStringLiteral("SET search_path TO \"RADIOLOGY\""));
        for (const char *sql : rowsBeforeTheName)
            link.exec(QString::fromUtf8(sql));
        // The upgrade under test: it must come after the inserts, so that the names are worked out
        // for rows already stored.
        server::pg::applySchema(link);
        server::PgConnection c(department.settings());
        c.Open();
        EXPECT_EQ(patientNameRows(c.Execute(storedPatientNames)).toStdString(), namesAfterTheUpgrade);
        c.Execute(renamedAfterTheUpgrade);
        EXPECT_EQ(patientNameRows(c.Execute(storedPatientNames)).toStdString(), namesAfterTheRenames);
    }
    {
        SCOPED_TRACE("embedded server");
        // Declared before the server, so the folder is removed only after the server has gone.
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/data");
        QStringList rowsBefore;
        for (const char *sql : rowsBeforeTheName)
            rowsBefore << QString::fromUtf8(sql);
        const servertest::UpgradedServer upgraded =
            servertest::upgradedEmbeddedServer(folder, files.path(), rowsBefore);
        // Borrowed from upgraded, which has to stay alive while the session is used.
        server::Session *session = upgraded.session.get();
        EXPECT_EQ(patientNameRows(session->execute(storedPatientNames).front()).toStdString(),
                  namesAfterTheUpgrade);
        session->execute(renamedAfterTheUpgrade);
        EXPECT_EQ(patientNameRows(session->execute(storedPatientNames).front()).toStdString(),
                  namesAfterTheRenames);
    }
}

// A request saved by the program's own saver on the department server: the
// same calls the embedded server's saving tests make, and the rows they
// leave, read back from PostgreSQL.

#include "charges/request_saver.h"
#include "common/session.h"
#include "common/state.h"
#include "server/connection/pg_connection.h"
#include "support/pg_test.h"
#include "support/program_fixture.h"
#include "support/saving_rows.h"

#include <gtest/gtest.h>

using common::Prog;

namespace {

// The program logged in on a new department database with the schema and
// no rows but the saving tests' small department.
class DepartmentSave : public ::testing::Test {
protected:
    DepartmentSave()
    {
        ResetProgram();
        db = std::make_shared<server::PgConnection>(database.settings());
        db->Open();
        common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("E001")));
        Prog.CurrentEmployeeCode = QStringLiteral("E001");
        rows::addSavingDepartment(*db);
        rows::makeCurrent("XR");
    }
    ~DepartmentSave() override { ResetProgram(); }

    charges::SaveOutcome save(const charges::RequestSnapshot &request)
    {
        charges::SavePorts ports;
        ports.fund = &fund;
        return charges::SaveRequest(request, ports);
    }
    QString column(const QString &sql)
    {
        QStringList values;
        for (platform::Recordset rs = db->Execute(sql); !rs.Eof(); rs.MoveNext())
            values << rs.Text(0);
        return values.join(QLatin1Char(','));
    }

    pgtest::Database database{pgtest::Template::Schema};
    std::shared_ptr<server::PgConnection> db;
    rows::RecordingFund fund;
};

TEST_F(DepartmentSave, InPatientLinesAndFeesGoUnderOneSlip)
{
    Prog.SetupItemReader = true;
    Prog.SetupItemPF = true;
    charges::RequestSnapshot request = rows::inPatientRequest();
    request.lines[0].reader = "D001";
    request.lines[0].readerFee = "150";
    request.lines.push_back(rows::examLine(2, "XR", "XR004", "Lumbosacral Spine", "1", "715.00"));

    const charges::SaveOutcome outcome = save(request);

    ASSERT_TRUE(outcome.saved) << outcome.error.toStdString();
    EXPECT_EQ(outcome.slip, "C100X");
    EXPECT_EQ(
        column("SELECT ItemID FROM RADIOLOGY..tbRadiologyRequests WHERE RefNum = 'C100X' ORDER BY ItemID"),
        "D001,XR001,XR004");
    EXPECT_EQ(column("SELECT Amount FROM RADIOLOGY..tbRadiologyRequests WHERE RefNum = 'C100X' "
                     "ORDER BY ItemID"),
              "150,385,715");
    EXPECT_EQ(column("SELECT CSlip FROM RADIOLOGY..tbXROpd"), "101");
}

TEST_F(DepartmentSave, RefusedSaveWritesNothingAndDrawsNoNumber)
{
    charges::RequestSnapshot request = rows::inPatientRequest();
    request.doctorId = "D999";
    const charges::SaveOutcome outcome = save(request);
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(rows::savedCounts(*db), "0|0|0|0|0|0");
    EXPECT_EQ(column("SELECT CSlip FROM RADIOLOGY..tbXROpd"), "100");
}

} // namespace

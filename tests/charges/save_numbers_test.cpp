// A save writes its rows under provisional numbers and stamps the charge
// slips and request numbers it draws at its end on them: once it committed,
// no stored value anywhere is a provisional one, and every row a save
// writes carries the numbers drawn.
#include "charges/request_saver.h"

#include "common/state.h"
#include "server/engine/server.h"

#include "support/program_fixture.h"
#include "support/saving_rows.h"

#include <sqlite3.h>

using charges::RequestSnapshot;
using common::Prog;

namespace {

// Every text value of every table of every database on the data folder that
// holds a provisional number ("~"), as "<database>.<table>.<column>
// = <value>".
QStringList provisionalValues(sqlite3 *db)
{
    auto rowsOf = [db](const QString &sql) {
        std::vector<QStringList> rows;
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql.toStdString() << ": " << sqlite3_errmsg(db);
            return rows;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            QStringList row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                row << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c)));
            rows.push_back(row);
        }
        sqlite3_finalize(stmt);
        return rows;
    };
    auto quoted = [](QString name) { return '"' + name.replace('"', "\"\"") + '"'; };
    QStringList found;
    int columns = 0;
    for (const QStringList &database : rowsOf("PRAGMA database_list")) {
        const QString schema = quoted(database.at(1));
        for (const QStringList &table :
             rowsOf("SELECT name FROM " + schema + ".sqlite_master WHERE type = 'table'")) {
            for (const QStringList &column :
                 rowsOf("PRAGMA " + schema + ".table_info(" + quoted(table.at(0)) + ")")) {
                ++columns;
                for (const QStringList &value :
                     rowsOf("SELECT " + quoted(column.at(1)) + " FROM " + schema + "." + quoted(table.at(0)) +
                            " WHERE CAST(" + quoted(column.at(1)) + " AS TEXT) LIKE '%~%'"))
                    found << database.at(1) + "." + table.at(0) + "." + column.at(1) + " = " + value.at(0);
            }
        }
    }
    // The walk reached the save's tables.
    EXPECT_GT(columns, 100);
    return found;
}

struct NumbersCase {
    const char *name;
    bool inPatient;
    // What the rows hold once saved: the slips (the X-ray counter stands at
    // 100: C100X, then C101X for the reader's fees kept apart) and the
    // request numbers (the counter's first is 10000001), one a request row.
    const char *slip, *readerFeeSlip, *requestSlips, *requestNumbers, *stockCardSlips, *feeSlips;
};

void PrintTo(const NumbersCase &c, std::ostream *os)
{
    *os << c.name;
}

class SaveNumbers : public ProgramTest, public ::testing::WithParamInterface<NumbersCase> {
protected:
    SaveNumbers()
    {
        rows::addSavingDepartment(*db);
        rows::makeCurrent("XR");
    }
    charges::SaveOutcome save(const RequestSnapshot &request) { return rows::saveRequest(request, fund); }
    QString column(const QString &sql) { return rows::column(*db, sql); }
    rows::RecordingFund fund;
};

const NumbersCase Cases[] = {
    // XR001, XR004 and US001 (unified sections), the doctor line D004
    // and the reader's fee of XR001: five request rows on C100X; the
    // supply's stock card on it too.
    {"in-patient of two sections with a reader's fee, a doctor line, a supply, an e-mail address and a "
     "file number",
     true, "C100X", "", "C100X,C100X,C100X,C100X,C100X", "10000001,10000002,10000003,10000004,10000005",
     "C100X", "C100X"},
    // XR001 with its reader (on C101X) and PF (on C100X), XR004: four
    // request rows; the fees' charges on their slips.
    {"out-patient with the reader's fees on a slip of their own, a PF, a supply, an e-mail address, a "
     "queue number and fund allocations",
     false, "C100X", "C101X", "C100X,C100X,C100X,C101X", "10000001,10000002,10000003,10000004", "C100X",
     "C100X,C101X"},
};

TEST_P(SaveNumbers, NoProvisionalNumberIsKeptAndEveryRowCarriesTheNumbersDrawn)
{
    const NumbersCase &c = GetParam();
    const RequestSnapshot r = rows::everyNumberedTable(*db, c.inPatient);

    const charges::SaveOutcome outcome = save(r);

    ASSERT_TRUE(outcome.saved) << outcome.failedStep.toStdString() << ": " << outcome.error.toStdString()
                               << (outcome.refusal ? outcome.refusal->message.toStdString() : "");
    EXPECT_EQ(provisionalValues(db->session()->handle()), QStringList());
    EXPECT_EQ(outcome.slip, c.slip);
    EXPECT_EQ(outcome.readerFeeSlip, c.readerFeeSlip);
    EXPECT_EQ(column("SELECT RefNum FROM RADIOLOGY..tbRadiologyRequests ORDER BY RefNum"), c.requestSlips);
    EXPECT_EQ(column("SELECT RequestNum FROM RADIOLOGY..tbRadiologyRequests ORDER BY RequestNum"),
              c.requestNumbers);
    EXPECT_EQ(column("SELECT RequestNum FROM RADIOLOGY..tbRadioRequestDetails ORDER BY RequestNum"),
              c.requestNumbers);
    EXPECT_EQ(column("SELECT Reference FROM INVENTORY..tbInvStockCard"), c.stockCardSlips);
    const QString bill = c.inPatient ? "BILLING..tbBillDailyBill" : "BILLING..tbBillOPDailyOut";
    EXPECT_EQ(column("SELECT DISTINCT RefNum FROM " + bill + " ORDER BY RefNum"), c.feeSlips);
    // Each exam's charge names its request.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM " + bill +
                     " b JOIN RADIOLOGY..tbRadiologyRequests q ON q.RequestNum = b.RequestNum "
                     "AND q.RefNum = b.RefNum AND q.ItemID = b.ItemID"),
              c.inPatient ? "3" : "2");
    EXPECT_EQ(column("SELECT RefNum FROM RADIOLOGY..tbRISPatientEmailAddresses"), c.slip);
    if (c.inPatient) {
        // Each line's supplies named under the slip, after what the row held.
        EXPECT_EQ(scalar("SELECT Remarks FROM RADIOLOGY..tbRadiology_UserLogin WHERE EmployeeID = 'E001'"),
                  "In; Save supplies from In-Patient Request Entry Form: C100X and XR001; "
                  "Save supplies from In-Patient Request Entry Form: C100X and XR004; "
                  "Save supplies from In-Patient Request Entry Form: C100X and US001; "
                  "Save supplies from In-Patient Request Entry Form: C100X and D004; ");
    } else {
        EXPECT_EQ(column("SELECT RefNum FROM RADIOLOGY..tbRISPatientQueueNo"), c.slip);
        // The exams and the PF on the request's slip, the reader's fee on
        // its own.
        QStringList posted;
        for (const charges::FundAllocation &a : fund.postings)
            posted << a.itemId + ":" + a.refNum;
        EXPECT_EQ(posted.join(','), "XR001:C100X,D001:C101X,D004:C100X,XR004:C100X");
    }
}

INSTANTIATE_TEST_SUITE_P(Requests, SaveNumbers, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<NumbersCase> &info) {
                             return std::string(info.param.inPatient ? "InPatient" : "OutPatient");
                         });

class SaveNumbersInTheWay : public ProgramTest {
protected:
    SaveNumbersInTheWay()
    {
        rows::addSavingDepartment(*db);
        rows::makeCurrent("XR");
    }
    charges::SaveOutcome save(const RequestSnapshot &request) { return rows::saveRequest(request, fund); }
    QString column(const QString &sql) { return rows::column(*db, sql); }
    rows::RecordingFund fund;
};

// Request numbers an older row already holds (in any section's requests or
// in the request details) are stepped over, wherever the counter stands: a
// number of one digit more sorts before the numbers just below it.
TEST_F(SaveNumbersInTheWay, OlderRowsAreSteppedOver)
{
    const struct {
        const char *name;
        qlonglong counter; // the last number the counter issued; 0: none yet
        const char *table, *requestNum;
        const char *requestNumbers; // of the save's two lines
    } cases[] = {
        {"an X-ray request on the first number", 0, "RADIOLOGY..tbXRRequest", "10000001",
         "10000002,10000003"},
        {"a CT request on the second", 0, "RADIOLOGY..tbCTRequest", "10000002", "10000001,10000003"},
        {"a request's details on the first", 0, "RADIOLOGY..tbRadioRequestDetails", "10000001",
         "10000002,10000003"},
        {"a ninth digit", 99999998, "RADIOLOGY..tbCTRequest", "100000000", "100000001,99999999"},
        {"a number just below a ninth digit", 99999997, "RADIOLOGY..tbXRRequest", "99999999",
         "100000000,99999998"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const char *table : {"RADIOLOGY..tbXRRequest", "RADIOLOGY..tbCTRequest",
                                  "RADIOLOGY..tbRadioRequestDetails", "BILLING..tbBillDailyBill"})
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        exec("UPDATE RADIOLOGY..tbXROpd SET CSlip = 100");
        sqlite3_exec(db->session()->handle(), "DELETE FROM rad_counter", nullptr, nullptr, nullptr);
        if (c.counter)
            sqlite3_exec(db->session()->handle(),
                         QStringLiteral("INSERT INTO rad_counter (name, value) VALUES ('RequestNum', %1)")
                             .arg(c.counter)
                             .toUtf8()
                             .constData(),
                         nullptr, nullptr, nullptr);
        if (QLatin1String(c.table) == QLatin1String("RADIOLOGY..tbRadioRequestDetails"))
            exec(QStringLiteral("INSERT INTO RADIOLOGY..tbRadioRequestDetails (RequestNum, RevenueID) VALUES "
                                "('%1', 'XR')")
                     .arg(QLatin1String(c.requestNum)));
        else
            exec(
                QStringLiteral("INSERT INTO %1 (RequestNum, RevenueID, RefNum, HospNum, IdNum, Code, "
                               "Description, TransDate, Quantity, Amount, UserID) VALUES ('%2', 'XR', 'C7X', "
                               "'H1', '100001', 'XR001', 'Chest PA', GETDATE(), 1, 385, 'E001')")
                    .arg(QLatin1String(c.table), QLatin1String(c.requestNum)));
        RequestSnapshot request = rows::inPatientRequest();
        request.lines.push_back(rows::examLine(2, "XR", "XR004", "Lumbosacral Spine", "1", "715.00"));

        const charges::SaveOutcome outcome = save(request);

        ASSERT_TRUE(outcome.saved) << outcome.error.toStdString();
        EXPECT_EQ(column("SELECT RequestNum FROM BILLING..tbBillDailyBill ORDER BY RequestNum"),
                  c.requestNumbers);
    }
}

} // namespace

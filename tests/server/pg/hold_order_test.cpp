// Every save of several holds meets, at once on the department server, every
// save that shares a hold with it (the writes inventory's "holds" lines tell
// which, tests/structure/writes_inventory.txt), both ways round, on a copy
// of the demo department: the first has taken its first hold when the
// second's whole save begins (support/at_once.h), with keys chosen to
// collide (one section, one stay, one patient, one slip, one request, one
// exam). Saves that took two holds in opposite orders would wait for each
// other in a circle, and the server would roll one back; taken in the one
// order, the second waits for the first or goes by, and neither is told a
// save at the same moment was let through in place of its own.
//
// Each save sends what its window sends that holds, in its order: the
// window's own rule function where it takes a connection, else its
// statements.

#include "assessment/statements.h"
#include "assessment/walkin_rules.h"
#include "cashier/manualbill_rules.h"
#include "cashier/statements.h"
#include "charges/statements.h"
#include "common/request_grid.h"
#include "common/statements.h"
#include "components/inventory_window.h"
#include "masters/statements.h"
#include "platform/database/save_runs.h"
#include "receivables/statements.h"
#include "results/statements.h"
#include "server/connection/pg_connection.h"
#include "support/at_once.h"
#include "support/holds_inventory.h"
#include "support/pg_calls.h"
#include "support/pg_test.h"
#include "support/request_rows.h"
#include "unitrequests/statements.h"

#include <gtest/gtest.h>

#include <QDate>

#include <atomic>
#include <map>

namespace {

using Save = std::function<QString(platform::Connection &db, int side)>;

struct HoldingSave {
    pgtest::Moment firstHold; // just after the save's first hold
    Save save;                // "saved", or what it was told; `side` 0 here, 1 there
};

// The statements of one save in a transaction of their own: "saved", or
// what the server said when it refused.
QString inOneTransaction(platform::Connection &db, const std::function<void()> &statements)
{
    return pgtest::toldOf([&] {
        platform::Transaction transaction(db);
        statements();
        transaction.Commit();
    });
}

QString first(platform::Connection &db, const QString &sql)
{
    return ::rows::allRows(db, sql).section(QLatin1Char(';'), 0, 0);
}

// The number "*New" proposes for X-ray: the prefix and the first value past
// the counter that no patient holds.
QString nextFolderNumber(platform::Connection &db)
{
    platform::Recordset rs = db.Execute(common::statements::FileNoSetup(QStringLiteral("XR")));
    const QString prefix = rs.Text(QStringLiteral("FileNoPrefix"));
    qlonglong next = rs.Text(QStringLiteral("FileNumber")).trimmed().toLongLong() + 1;
    while (!db.Execute(
                  common::statements::FileNumberHolder(QStringLiteral("XR"), prefix + QString::number(next)))
                .Eof())
        ++next;
    return prefix + QString::number(next);
}

// A drawn folder number stored for the patient of the side, the counter
// moved on only while the number is the next (the frame's "*New" store,
// the request and the result saves).
void storeDrawnFolderNumber(platform::Connection &db, int side)
{
    const QString number = nextFolderNumber(db);
    platform::Recordset taken = db.Execute(common::statements::AdvanceFileNoCounterIfNext("XR", number));
    if (taken.Text(QStringLiteral("Advanced")) != QLatin1String("1")) return; // taken meanwhile
    db.Execute(
        common::statements::FileNumUpdate("XR", number, side == 0 ? "H009504" : "H000229", "", "", ""));
}

void storeEmailAddresses(platform::Connection &db, int side)
{
    db.Execute(charges::sql::DeleteEmailAddresses(common::RequestKind::OutPatient, "H000229"));
    for (int box = 0; box < 2; ++box)
        db.Execute(charges::sql::SaveEmailAddress(common::RequestKind::OutPatient, "H000229", "C100X",
                                                  QStringLiteral("box%1-%2@mail.example").arg(box).arg(side),
                                                  box));
}

// The sources of the stay's save held, in the save's order.
void holdSources(platform::Connection &db)
{
    db.Execute(charges::sql::HoldReceiptLines("OR7001", "XR"));
    db.Execute(charges::sql::HoldWardRequest("920001", "XR001", "NR7"));
    db.Execute(charges::sql::HoldSchedules("920001", "XR"));
}

QStringList filmCounts(const QString &first)
{
    return {first, "0", "0", "0", "0", "0", "0", "0"};
}

// The saves of several holds, by the function their inventory line names.
const std::map<QString, HoldingSave> &holdingSaves()
{
    static const std::map<QString, HoldingSave> saves{
        {"charges::SaveRequest",
         {{"", "tbCashAssessment SET Posted"},
          [](platform::Connection &db, int side) {
              return inOneTransaction(db, [&] {
                  holdSources(db);
                  db.Execute(charges::sql::HoldDischargeNotice("920001"));
                  storeEmailAddresses(db, side);
                  storeDrawnFolderNumber(db, side);
                  db.Execute(common::statements::DrawChargeSlip({"XRAY", "XR", "0"}));
              });
          }}},
        {"charges::SaveCashAssessment",
         {{"", "tbCashAssessment SET Posted"},
          [](platform::Connection &db, int) { return inOneTransaction(db, [&] { holdSources(db); }); }}},
        {"common::StoreFileNumber",
         {{"", "spRadio_FileNumUpdate"},
          [](platform::Connection &db, int side) {
              return inOneTransaction(db, [&] {
                  db.Execute(common::statements::FileNumUpdate("XR", QStringLiteral("RF7%1").arg(side),
                                                               side == 0 ? "H009504" : "H000229", "", "",
                                                               ""));
                  db.Execute(common::statements::AdvanceFileNoCounter("XR"));
              });
          }}},
        {"common::StoreDrawnFileNumber",
         {{"", "Sp_RadioFileNoSetup 'XR'"},
          [](platform::Connection &db, int side) {
              return inOneTransaction(db, [&] { storeDrawnFolderNumber(db, side); });
          }}},
        {"frmResultEntry::trySave",
         {{"", "EditCount = EditCount"},
          [](platform::Connection &db, int side) {
              return inOneTransaction(db, [&] {
                  db.Execute(results::sql::HoldResult("XRAY", "8200001", "XR"));
                  storeDrawnFolderNumber(db, side);
              });
          }}},
        {"receivables::SaveReceivable",
         {{"", "spRadio_DrawChargeSlip"},
          [](platform::Connection &db, int) {
              return inOneTransaction(db, [&] {
                  db.Execute(common::statements::DrawChargeSlip({"XRAY", "XR", "0"}));
                  db.Execute(receivables::sql::UpdateReceivableOtherInfo("950001OPD"));
              });
          }}},
        {"assessment::SaveCashAssessment",
         {{"", "spRadio_SaveEmailAddresses"},
          [](platform::Connection &db, int side) {
              return inOneTransaction(db, [&] { storeEmailAddresses(db, side); });
          }}},
        {"cashier::ClearForDischarge",
         {{"", "tbnursedischargenotice SET Remarks"},
          [](platform::Connection &db, int side) {
              return inOneTransaction(db, [&] {
                  db.Execute(cashier::sql::HoldDischargeNotice("920001"));
                  db.Execute(cashier::sql::ClearPatientForDischarge("920001", "XR",
                                                                    side == 0 ? "2001" : "1001", "Cleared"));
              });
          }}},
        {"unitrequests::PostCancellation",
         {{"RADIOLOGY..spRadio_OutCancellation3", "swfin = swfin"},
          [](platform::Connection &db, int side) {
              return inOneTransaction(db, [&] {
                  db.Execute(unitrequests::sql::OutCancellation("2", "8310012", "000003OPD", "XR004",
                                                                "650.00", "C3102X",
                                                                side == 0 ? "2001" : "1001", "XR"));
              });
          }}},
        {"FilmCountWindow::save",
         {{"", "RefNum = RefNum"},
          [](platform::Connection &db, int side) {
              const QString patient =
                  first(db, "SELECT HospNum FROM RADIOLOGY..tbXRRequest WHERE RequestNum = '8310012'");
              return inOneTransaction(db, [&] {
                  db.Execute(masters::sql::HoldSlipRequests("tbXRRequest", "C3102X", patient));
                  db.Execute(
                      masters::sql::UpdateFilmsUsed("2", "8310012", filmCounts(QString::number(side + 1))));
              });
          }}},
        {"frmFilmInventory::cmdSave_Click",
         {{"", "spRadio_UpdateFilmsUsed '2'"},
          [](platform::Connection &db, int side) {
              return inOneTransaction(db, [&] {
                  db.Execute(
                      masters::sql::UpdateFilmsUsed("2", "8310012", filmCounts(QString::number(side + 2))));
                  db.Execute(masters::sql::UpdateFilmsWaste(
                      {"2", "8310012", "", "1", "0", "0", "0", "0", "0", "0", "PATIENT MOVED",
                       side == 0 ? "2001" : "1001", "F", "4001", "12/14/2026", "0"}));
              });
          }}},
        {"frmBorrow::cmdSave_Click",
         {{"", "spRadio_LoadBorrowedFilm"},
          [](platform::Connection &db, int side) {
              return inOneTransaction(db, [&] {
                  db.Execute(masters::sql::LoadBorrowedFilm("XR", "8200001"));
                  db.Execute(masters::sql::SaveBorrowedFilm(
                      "XR", "8200001", side == 0 ? "Dr. Maria Santos" : "Dr. Ben Cruz", "3E",
                      side == 0 ? "2001" : "1001", "D001", "0", "8200001"));
              });
          }}},
        {"cashier::SaveManualBill",
         {{"", "tbRadDailyCensusPF SET IDNum"},
          [](platform::Connection &db, int side) {
              cashier::ManualBill bill;
              bill.idNum = "940001";
              bill.doctorId = "D001";
              bill.orNum = QStringLiteral("OR94007%1").arg(side);
              bill.amount = "200";
              bill.chargeDate = QDate::currentDate().addDays(-1).toString("MM/dd/yyyy");
              bill.settled = QDateTime::currentDateTime();
              bill.employee = side == 0 ? "2001" : "1001";
              bill.insertNew = "1";
              bill.duplicateAsked = true;
              return pgtest::toldOf([&] { cashier::SaveManualBill(db, bill); });
          }}},
        {"frmWalkIn::cmdSave_Click",
         {{"", "tbLastWalkInNum SET transnum"},
          [](platform::Connection &db, int side) {
              return inOneTransaction(db, [&] {
                  const QString number = assessment::NextWalkInNumber(db);
                  db.Execute(assessment::sql::AddCashPatient({number, side == 0 ? "DOE" : "ROE", "JANE", "",
                                                              "1 Main St", "Poblacion", "", "01/02/1990", "1",
                                                              "36", "F"}));
              });
          }}},
        {"Lensik::PostPhysicalCount",
         {{"", "tbinvent SET OnHand = OnHand"},
          [](platform::Connection &db, int side) {
              // The two grids list the items the other way round.
              std::vector<Lensik::CountedItem> items{{"100202", 4.0 + side}, {"100204", 3.0 + side}};
              if (side == 1) std::swap(items[0], items[1]);
              return pgtest::toldOf([&] { Lensik::PostPhysicalCount(db, "22", items, "COUNT", "2001"); });
          }}},
    };
    return saves;
}

struct Meeting {
    QString first, second; // the saves' functions, as their lines name them
};

void PrintTo(const Meeting &m, std::ostream *os)
{
    *os << m.first.toStdString() << " with " << m.second.toStdString();
}

// Each save of several holds with each that shares a hold with it, both
// ways round.
std::vector<Meeting> meetings()
{
    std::vector<holdsinventory::SaveHolds> several;
    for (const holdsinventory::SaveHolds &s : holdsinventory::ReadSaveHolds())
        if (s.several && s.fault.isEmpty()) several.push_back(s);
    std::vector<Meeting> all;
    for (const holdsinventory::SaveHolds &one : several)
        for (const holdsinventory::SaveHolds &other : several)
            if (holdsinventory::ShareAHold(one, other)) all.push_back({one.function, other.function});
    return all;
}

class HoldOrder : public ::testing::TestWithParam<Meeting> {
protected:
    void SetUp() override
    {
        here = connect();
        there = connect();
        pgcalls::record(*here);
        // The sources the stay's saves hold: a ward request, a booking, a
        // receipt's X-ray lines, a notice of discharge (the demo's).
        rows::addWardRequest(*here, {"920001", "XR", "XR001", "NR7"});
        rows::addSchedule(*here, "920001", "XR", "XR001");
        here->Execute("UPDATE BILLING..tbCashAssessment SET ORNumber = 'OR7001' WHERE RefNum = 'XR1501'");
        // A run again counts: a save runs again only after the server rolled
        // it back.
        platform::SetPauseForTests([this](std::chrono::milliseconds) { ++runsAgain; });
    }
    void TearDown() override { platform::SetPauseForTests({}); }
    std::shared_ptr<server::PgConnection> connect()
    {
        auto c = std::make_shared<server::PgConnection>(database.settings());
        c->Open();
        return c;
    }
    static bool toldOfAMoment(const QString &told)
    {
        return told.contains(QLatin1String("deadlock"), Qt::CaseInsensitive) ||
               told.contains(QLatin1String("at the same moment"), Qt::CaseInsensitive) ||
               told.contains(QLatin1String("rolled the transaction back"), Qt::CaseInsensitive);
    }

    pgtest::Database database{pgtest::Template::Demo};
    std::shared_ptr<server::PgConnection> here, there;
    std::atomic<int> runsAgain{0};
};

} // namespace

// A save of several holds in the inventory has its steps here: a new one
// fails this until it has, and the meetings below run it.
TEST(HoldOrderSteps, EverySaveOfSeveralHoldsHasItsSteps)
{
    QStringList without;
    for (const holdsinventory::SaveHolds &s : holdsinventory::ReadSaveHolds())
        if (s.several && !holdingSaves().count(s.function)) without << s.save;
    EXPECT_TRUE(without.isEmpty()) << "saves of several holds with no steps in hold_order_test.cpp:\n"
                                   << without.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(meetings().size(), 20u);
}

TEST_P(HoldOrder, EverySaveMeetsEachSaveSharingAHoldWithIt)
{
    const Meeting &m = GetParam();
    ASSERT_TRUE(holdingSaves().count(m.first) && holdingSaves().count(m.second)) << "no steps";
    const HoldingSave &one = holdingSaves().at(m.first);
    const HoldingSave &other = holdingSaves().at(m.second);
    const pgtest::AtOnceOutcome outcome = pgtest::RunAtOnce(
        database.settings(), *here->departmentServer(), *here, one.firstHold,
        [&] { return one.save(*here, 0); }, [&] { return other.save(*there, 1); });
    ASSERT_TRUE(outcome.met) << "the second never met the first after its first hold";
    EXPECT_FALSE(toldOfAMoment(outcome.first)) << "here: " << outcome.first.toStdString();
    EXPECT_FALSE(toldOfAMoment(outcome.second)) << "there: " << outcome.second.toStdString();
    EXPECT_EQ(runsAgain, 0) << "a save was rolled back and ran again";
}

INSTANTIATE_TEST_SUITE_P(Saves, HoldOrder, ::testing::ValuesIn(meetings()),
                         [](const ::testing::TestParamInfo<Meeting> &info) {
                             QString name = info.param.first + QStringLiteral("_with_") + info.param.second;
                             name.replace(QStringLiteral("::"), QStringLiteral("_"));
                             return QStringLiteral("%1_%2").arg(name).arg(info.index).toStdString();
                         });

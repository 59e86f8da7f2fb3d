// What a clerk types by hand and stores at the same moment as a clerk at
// another workstation on the department server, where a read does not wait
// for a save under way: a folder number typed for a patient, an official
// receipt recorded against a slip. Each save checks that no one else has the
// number before it writes; the first has checked and not yet written when
// the second's whole save runs (here the second gives up after a second:
// one process runs both workstations, the first paused where the second
// acts). The second waits and stores nothing; what the first stored stands,
// and the second, trying again, is told who has the number.

#include "assessment/statements.h"
#include "cashier/backlog_rules.h"
#include "cashier/creditmemo_issue.h"
#include "common/file_numbers.h"
#include "common/session.h"
#include "server/connection/pg_connection.h"
#include "support/meanwhile.h"
#include "support/pg_calls.h"
#include "support/pg_test.h"
#include "support/procedure_watch.h"
#include "support/request_rows.h"
#include "unitrequests/statements.h"

#include <gtest/gtest.h>

namespace {

class TypedAtOnce : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = connect();
        other = connect();
        logIn(db, QStringLiteral("2001"));
    }
    void TearDown() override { common::SetUserSession(nullptr); }

    std::shared_ptr<server::PgConnection> connect()
    {
        auto c = std::make_shared<server::PgConnection>(database.settings());
        c->Open();
        pgcalls::record(*c);
        return c;
    }
    static void logIn(const std::shared_ptr<server::PgConnection> &c, const QString &employee)
    {
        common::SetUserSession(std::make_shared<common::FixedUserSession>(c, employee));
    }
    QString rows(const QString &sql) { return ::rows::allRows(*db, sql); }
    // `act` run at the workstation of `c` as `employee`: what the server
    // said when it failed, or "saved".
    static QString at(const std::shared_ptr<server::PgConnection> &c, const QString &employee,
                      const std::function<void()> &act)
    {
        logIn(c, employee);
        QString outcome = QStringLiteral("saved");
        try {
            act();
        } catch (const platform::DbError &e) {
            outcome = e.Description();
        }
        return outcome;
    }
    // The second workstation's save. Held by what the first holds (the
    // first paused on this thread until the second is done), it can only
    // give up at its time-out, so it is given a second; one that the first
    // does not hold has the connection's whole patience.
    enum class Held { No, ByTheFirst };
    QString there(const QString &employee, const std::function<void()> &act, Held held = Held::No)
    {
        if (held == Held::ByTheFirst) other->CommandTimeout = 1;
        const QString outcome = at(other, employee, act);
        other->CommandTimeout = 30;
        logIn(db, QStringLiteral("2001"));
        return outcome;
    }
    server::pg::DepartmentServer &department() { return *db->departmentServer(); }
    // Runs `second` once, just before the first statement `first` sends on
    // this workstation after the one that contains `after`; true when it
    // ran.
    bool meanwhile(const QString &after, const std::function<void()> &second,
                   const std::function<void()> &first)
    {
        return pgtest::RunBetween(*db, after, second, first);
    }

    pgtest::Database database{pgtest::Template::Demo};
    std::shared_ptr<server::PgConnection> db, other;
};

} // namespace

// Two clerks type the folder number RF-9000 at once, here for Joy Miranda
// (H009504), there for another patient of X-ray (H000229): the second waits
// and stores nothing, so RF-9000 is hers alone; typing it again there is
// refused with her number, and that patient keeps no folder number.
TEST_F(TypedAtOnce, AFileNumberTypedForTwoPatientsAtOnceIsStoredOnce)
{
    const common::FileNumberPatient joy{"H009504", "Miranda", "Joy", ""};
    const common::FileNumberPatient otherPatient{"H000229", "Santos", "Carlo", ""};
    QString second;
    {
        pgtest::ProcedureWatch watch(department(), "RADIOLOGY..spRadio_FileNumUpdate", "AND HospNum <>", [&] {
            second = there(
                "1001", [&] { common::StoreFileNumber("XR", "RF-9000", otherPatient); }, Held::ByTheFirst);
        });
        EXPECT_EQ(at(db, "2001", [&] { common::StoreFileNumber("XR", "RF-9000", joy); }), "saved");
        ASSERT_TRUE(watch.ran());
    }
    EXPECT_EQ(second, "Query timeout expired");
    EXPECT_EQ(rows("SELECT HospNum, FileNum FROM RADIOLOGY..tbRadioFileNumbers WHERE RevenueID = 'XR' AND "
                   "(FileNum = 'RF-9000' OR HospNum = 'H000229') ORDER BY HospNum"),
              "H009504|RF-9000");

    const QString again = there("1001", [&] { common::StoreFileNumber("XR", "RF-9000", otherPatient); });
    EXPECT_TRUE(again.contains("the file number RF-9000 of XR is already H009504's")) << again.toStdString();
    EXPECT_EQ(rows("SELECT HospNum, FileNum FROM RADIOLOGY..tbRadioFileNumbers WHERE RevenueID = 'XR' AND "
                   "(FileNum = 'RF-9000' OR HospNum = 'H000229') ORDER BY HospNum"),
              "H009504|RF-9000");
}

// Two cashiers record the manual receipt OR300001 at once, here against
// Maria Aquino's assessment XR1501 (an exam 350.00, another 650.00 and Dr.
// Garcia's fee 500.00), there against Carlos O'Brien's XR1506: the second
// waits and records nothing, so the receipt pays XR1501 alone and XR1506
// stays unpaid; recording it again there is refused with the slip it paid.
TEST_F(TypedAtOnce, AReceiptRecordedAgainstTwoSlipsAtOnceIsRecordedOnce)
{
    const cashier::BackLogEntry mine{"XR1501", "OR300001", "2001", "XR"};
    const cashier::BackLogEntry theirs{"XR1506", "OR300001", "1001", "XR"};
    const QString receipts =
        "SELECT RefNum, ItemID, ISNULL(ORNumber, '-'), RecordStatus FROM "
        "BILLING..tbCashAssessment WHERE RefNum IN ('XR1501', 'XR1506') ORDER BY RefNum, "
        "ItemID";
    const QString paidOnce =
        "XR1501|D004|OR300001|1;XR1501|XR001|OR300001|1;XR1501|XR004|OR300001|1;XR1506|100204|-|;XR1506|"
        "XR003|-|";
    QString second;
    {
        pgtest::ProcedureWatch watch(department(), "Radiology..spRadio_BackEntry", "RefNum <>", [&] {
            second = there(
                "1001", [&] { cashier::SaveBackLog(theirs); }, Held::ByTheFirst);
        });
        EXPECT_EQ(at(db, "2001", [&] { cashier::SaveBackLog(mine); }), "saved");
        ASSERT_TRUE(watch.ran());
    }
    EXPECT_EQ(second, "Query timeout expired");
    EXPECT_EQ(rows(receipts), paidOnce);

    EXPECT_EQ(there("1001", [&] { cashier::SaveBackLog(theirs); }),
              "Official receipt OR300001 is already recorded against charge slip XR1501.");
    EXPECT_EQ(rows(receipts), paidOnce);
    EXPECT_EQ(rows("SELECT EmployeeID, Activity FROM BUILD_FILE..tbUserLog WHERE Activity LIKE 'Back Log "
                   "entry%' ORDER BY LogID"),
              "2001|Back Log entry. Chargeslip : XR1501");
}

// Two clerks issue the credit memo of OR930001 (Paz Ledesma's chest PA
// 350.00 and CT brain 2,500.00, both cancelled) at once: the second's memo
// comes when the first has found neither exam credited yet and is about to
// write. The second waits for the first's number and issues nothing; the
// first's XR15 and CT15 stand, the counter moves on once, and issuing again
// the second is told the chest PA is credited.
TEST_F(TypedAtOnce, ACreditMemoIssuedAtTwoWorkstationsAtOnceIsIssuedOnce)
{
    const cashier::CreditMemoIssue memo{"OR930001",
                                        "LEDESMA, PAZ VILLA",
                                        {{"OR930001", "1", "XR001", "350", "Chest PA", "XR"},
                                         {"OR930001", "1", "CT001", "2500", "CT Brain Plain", "CT"}}};
    const QString advices =
        "SELECT AdviseNo, ItemID, CAST(Amount AS INT), UserID FROM BILLING..tbCashCreditAdvise WHERE "
        "ORNumber = 'OR930001' ORDER BY AdviseID";
    QString second;
    cashier::CreditMemoResult first;
    ASSERT_TRUE(meanwhile(
        "tbCashCreditAdvise WHERE ORNumber = 'OR930001' and ItemID = 'CT001'",
        [&] {
            second = there(
                "1001", [&] { cashier::IssueCreditMemo(memo); }, Held::ByTheFirst);
        },
        [&] { first = cashier::IssueCreditMemo(memo); }));
    EXPECT_EQ(first.status, cashier::CreditMemoResult::Issued);
    EXPECT_EQ(second, "Query timeout expired");
    EXPECT_EQ(rows(advices), "XR15|XR001|350|2001;CT15|CT001|2500|2001");
    EXPECT_EQ(rows("SELECT CMAdvisenum FROM BILLING..tbAssessmentNum"), "16");

    cashier::CreditMemoResult again;
    EXPECT_EQ(there("1001", [&] { again = cashier::IssueCreditMemo(memo); }), "saved");
    EXPECT_EQ(again.status, cashier::CreditMemoResult::AlreadyCredited);
    EXPECT_EQ(again.item, "XR001");
    EXPECT_EQ(rows(advices), "XR15|XR001|350|2001;CT15|CT001|2500|2001");
    EXPECT_EQ(rows("SELECT CMAdvisenum FROM BILLING..tbAssessmentNum"), "16");
}

// Two clerks store the charge-slip number N7777 for X-ray at once in
// "Charge Slip Entry": the second's save comes when the first has found no
// request carrying it and is about to store it. The second stores it; the
// first is told it is used, and the number is stored once, the second's.
TEST_F(TypedAtOnce, AChargeSlipNumberStoredAtTwoWorkstationsAtOnceIsStoredOnce)
{
    QString second;
    QString first;
    {
        pgtest::ProcedureWatch watch(
            department(), "RADIOLOGY..spRadio_InsertUpdateChargeSlip", "tbRadiologyRequests", [&] {
                second = there("1001", [&] {
                    other->Execute(unitrequests::sql::StoreChargeSlip("XR", "N7777", "1001"));
                });
            });
        first =
            at(db, "2001", [&] { db->Execute(unitrequests::sql::StoreChargeSlip("XR", "N7777", "2001")); });
        ASSERT_TRUE(watch.ran());
    }
    EXPECT_EQ(second, "saved");
    EXPECT_EQ(first, "Chargeslip number already used.");
    EXPECT_EQ(
        rows("SELECT RefNum, RevenueID, EmployeeID FROM RADIOLOGY..tbRadioChargeSlipEntry WHERE RefNum = "
             "'N7777'"),
        "N7777|XR|1001");
}

// A cashier records manual receipt OR300002 against Carlos O'Brien's
// assessment XR1506 (an exam 480.00 and a film 180.00, both unpaid) while a
// clerk at another workstation revokes it in "Assessment Status": the
// revoke comes when the back-log entry has found the slip unpaid and the
// receipt free and is about to record it. The revoke stands; the receipt is
// refused as having nothing left to pay, and nothing of it is kept.
TEST_F(TypedAtOnce, AnAssessmentRevokedWhileItsReceiptIsRecordedIsNotPaid)
{
    const QString lines = "SELECT ItemID, ISNULL(ORNumber, '-'), RecordStatus FROM BILLING..tbCashAssessment "
                          "WHERE RefNum = 'XR1506' ORDER BY ItemID";
    ASSERT_EQ(rows(lines), "100204|-|;XR003|-|");
    QString second;
    QString first;
    {
        pgtest::ProcedureWatch watch(department(), "Radiology..spRadio_BackEntry", "RefNum <>", [&] {
            second = there(
                "1001", [&] { other->Execute(assessment::sql::RevokeAssessment("NULL", "XR1506", "XR")); });
        });
        first = at(db, "2001", [&] { cashier::SaveBackLog({"XR1506", "OR300002", "2001", "XR"}); });
        ASSERT_TRUE(watch.ran());
    }
    EXPECT_EQ(second, "saved");
    EXPECT_EQ(first, "Charge slip XR1506 has nothing left to pay: it is paid, revoked or cancelled.");
    EXPECT_EQ(rows(lines), "100204|-|R;XR003|-|R");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM BUILD_FILE..tbUserLog WHERE Activity LIKE 'Back Log entry%'"), "0");
}

// A clerk corrects walk-in patient T104's first name in "Walk-In Master
// File" while the patient is removed at another workstation: the removal
// comes when the correction has found the patient and is about to write.
// The correction is refused as it is for a patient already gone, and no
// correction is logged.
TEST_F(TypedAtOnce, AWalkInRemovedWhileBeingCorrectedIsNotReportedCorrected)
{
    assessment::WalkInCorrection c;
    c.hospNum = "T104";
    c.lastName = "DELA CRUZ";
    c.firstName = "PEDRITO";
    c.middleName = "SANTOS";
    c.age = "40";
    c.sex = "M";
    c.civilStatus = "1";
    QString first;
    {
        pgtest::ProcedureWatch watch(
            department(), "PATIENT_DATA..spGlobal_UpdateWalkIn", "FROM PATIENT_DATA..tbCashPatient",
            [&] { other->Execute("DELETE FROM PATIENT_DATA..tbCashPatient WHERE HospNum = 'T104'"); });
        first = at(db, "2001", [&] {
            platform::Transaction save(common::Db());
            common::Run(assessment::sql::UpdateWalkIn(c));
            common::Run(
                assessment::sql::LogUserUpdate("2001", "XR", "SAVE EDITED WALK-IN DATA; WALKINNUM:T104"));
            save.Commit();
        });
        ASSERT_TRUE(watch.ran());
    }
    EXPECT_EQ(first, "There is no walk-in patient T104.");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM PATIENT_DATA..tbCashPatient WHERE HospNum = 'T104'"), "0");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM BUILD_FILE..tbUserLog WHERE Activity LIKE 'SAVE EDITED WALK-IN%'"),
              "0");
}

// Two radiologists add a template of code XN77 to X-ray at once in the
// template editor: the second's comes when the first has found the code
// free and is about to store it. The second's template is stored; the first
// is told the section has that code, in the words it uses for a code taken
// before, and the template stored is the second's.
TEST_F(TypedAtOnce, ATemplateCodeAddedAtTwoWorkstationsAtOnceIsAddedOnce)
{
    auto add = [](const QString &description) {
        return "RADIOLOGY..spRadio_InsertInterpret 'XR','XN77','" + description +
               "','XR','{\\rtf1 Clear lungs.}', '1','XR001 ','D001','M'";
    };
    QString second, first;
    {
        pgtest::ProcedureWatch watch(
            department(), "RADIOLOGY..spRadio_InsertInterpret", "FROM RADIOLOGY..tbRadInterpretations",
            [&] { second = there("1001", [&] { other->Execute(add("Chest there")); }); });
        first = at(db, "2001", [&] { db->Execute(add("Chest here")); });
        ASSERT_TRUE(watch.ran());
    }
    EXPECT_EQ(second, "saved");
    EXPECT_EQ(first, "The section XR already has a template of code XN77.");
    EXPECT_EQ(
        rows("SELECT Description FROM RADIOLOGY..tbRadInterpretations WHERE RevenueID = 'XR' AND Code = "
             "'XN77'"),
        "Chest there");
}

// The cash side's stand-ins, on the server: the cash list gives a group's
// paid exam lines not yet charged; a receipt's exams with their unit price;
// the walk-in patients by surname in the cash patient window's column order;
// the paid assessment lines of a section with the patient, receipt and item
// second to fourth.
#include "procs_fixture.h"

#include "cashier/statements.h"
#include "platform/vb/vb.h"

#include <QDate>

using procstest::ProcsFixture;

namespace {

// Checks the cashier's list statements against a small set of assessment lines, each differing
// from the others in what a list must filter on: group, payment, posting, revenue or patient.
// SetUp writes the exam names and then the lines through line(), and the tests only read those
// lines back, as joined rows or by column position. A line added to SetUp can therefore change the
// expected result of several tests at once.
class CashListProcs : public ProcsFixture {
protected:
    void SetUp() override
    {
        ProcsFixture::SetUp();
        // line() stores no description, so the exam names expected in the lists, such as Chest PA,
        // are supplied by these rows. The doctor's fee and the supply get no row here.
        exec("INSERT INTO RADIOLOGY..tbBillExamListing (RevenueID, ItemID, Description, SectionID, "
             "Classification) VALUES ('XR', 'XR001', 'Chest PA', 'XR', 'A')");
        exec("INSERT INTO RADIOLOGY..tbBillExamListing (RevenueID, ItemID, Description, SectionID, "
             "Classification) VALUES ('XR', 'XR003', 'Skull', 'XR', 'A')");
        exec("INSERT INTO RADIOLOGY..tbBillExamListing (RevenueID, ItemID, Description, SectionID, "
             "Classification) VALUES ('CT', 'CT001', 'CT Brain', 'CT', 'A')");
        // OR1: two exams and a doctor's fee; OR2 charged already; OR3 of
        // CT; an unpaid line; OR4 a supply paid under X-ray.
        line("A1", "2", "O'BRIEN, ANA", "XR", "XR001", 1, 350, "1", "OR1", "0");
        // The amount is the line's total and not its unit price: 2 at 87.5 make 175.
        line("A1", "2", "O'BRIEN, ANA", "XR", "XR003", 2, 175, "1", "OR1", "0");
        line("A1", "2", "O'BRIEN, ANA", "MD", "D004", 1, 500, "1", "OR1", "0");
        // Paid like OR1 but with posted set to 1, the mark that keeps it off the cash list.
        line("A2", "2", "CRUZ, JOSE", "XR", "XR001", 1, 350, "1", "OR2", "1");
        line("A3", "1", "CRUZ, JOSE", "CT", "CT001", 1, 4500, "1", "OR3", "0");
        // Status and receipt are both empty, which makes this the unpaid line.
        line("A4", "2", "CRUZ, JOSE", "XR", "XR003", 1, 90, "", "", "0");
        // Its revenue is CX, yet line() files it under department XR, so it tells a filter on the
        // department from one on the revenue.
        line("A5", "2", "DIAZ, LEA", "CX", "100204", 1, 180, "1", "OR4", "0");
    }
    void line(const char *ref, const char *gtype, const char *name, const char *revenue, const char *item,
              int quantity, int amount, const char *status, const char *receipt, const char *posted)
    {
        // The first arg call fills %1 to %9 and the second the two left, %10 with posted and %11
        // with the department. That department is CT for a CT line and XR for the rest, fees and
        // supplies included. NULLIF stores an empty receipt as NULL.
        exec(QStringLiteral(
                 "INSERT INTO BILLING..tbCashAssessment (RefNum, AssessNum, Gtype, Name, TransDate, "
                 "RevenueID, ItemID, Quantity, Amount, IDNum, HospNum, DepartmentID, RecordStatus, "
                 "ORNumber, Posted) VALUES (%1, %1, %2, %3, '2026-12-10 09:00:00', %4, %5, %6, %7, "
                 "'CASH', 'T1', %11, %8, NULLIF(%9, ''), %10)")
                 .arg(platform::SqlLiteral(ref), platform::SqlLiteral(gtype), platform::SqlLiteral(name),
                      platform::SqlLiteral(revenue), platform::SqlLiteral(item), QString::number(quantity),
                      QString::number(amount), platform::SqlLiteral(status), platform::SqlLiteral(receipt))
                 .arg(platform::SqlLiteral(posted),
                      platform::SqlLiteral(QLatin1String(revenue) == QLatin1String("CT") ? "CT" : "XR")));
    }
};

TEST_F(CashListProcs, TheCashListGivesTheGroupsPaidExamsNotYetCharged)
{
    // With group 2 and no search, only two of the seven lines remain: the fee D004 and the supply
    // of OR4 are no exams, OR2 is posted, A4 is unpaid and OR3 belongs to group 1. The same search
    // argument matches either the start of the name or the receipt.
    struct Case {
        const char *name, *group, *search, *listed;
    } cases[] = {
        {"X-ray, everything", "2", "",
         "OR1|O'BRIEN, ANA|XR001|Chest PA|350;OR1|O'BRIEN, ANA|XR003|Skull|175"},
        {"by the start of the name, an apostrophe in it", "2", "O'B",
         "OR1|O'BRIEN, ANA|XR001|Chest PA|350;OR1|O'BRIEN, ANA|XR003|Skull|175"},
        {"by the receipt", "2", "OR1",
         "OR1|O'BRIEN, ANA|XR001|Chest PA|350;OR1|O'BRIEN, ANA|XR003|Skull|175"},
        {"a charged receipt", "2", "OR2", ""},
        {"CT", "1", "", "OR3|CRUZ, JOSE|CT001|CT Brain|4500"},
        {"a group without receipts", "5", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rows(cashier::sql::CashList(c.group, c.search)), QString::fromLatin1(c.listed));
    }
}

TEST_F(CashListProcs, AReceiptsExamsComeWithTheirUnitPriceAndWhoPaid)
{
    // The price is worked out from the line, 175 / 2 = 87.5 for the skull. The receipt's doctor's
    // fee is left out.
    EXPECT_EQ(rows(cashier::sql::ReceiptExams("OR1", 2)),
              "XR001|Chest PA|350|1|350|T1|O'BRIEN, ANA;XR003|Skull|87.5|2|175|T1|O'BRIEN, ANA");
    // The joined rows hold values only, so the column names are checked apart.
    EXPECT_EQ(db->Execute(cashier::sql::ReceiptExams("OR1", 2)).FieldNames(),
              (QStringList{"Code", "Description", "Price", "Quantity", "Amount", "HospNum", "PatientName"}));
    // OR2 is paid but already posted, so it offers no exams.
    EXPECT_EQ(rows(cashier::sql::ReceiptExams("OR2", 2)), "");
    // OR3 is a CT receipt: nothing under group 2, its one exam under group 1.
    EXPECT_EQ(rows(cashier::sql::ReceiptExams("OR3", 2)), "");
    EXPECT_EQ(rows(cashier::sql::ReceiptExams("OR3", 1)), "CT001|CT Brain|4500|1|4500|T1|CRUZ, JOSE");
}

TEST_F(CashListProcs, WalkInPatientsBySurnameInTheWindowsColumnOrder)
{
    exec("INSERT INTO PATIENT_DATA..tbCashPatient (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, "
         "Address1, Address2, ZipCode, CivilStatusId, Age) VALUES ('T1', 'O''BRIEN', 'ANA', 'SY', 'F', "
         "'1985-03-14', '12 RIZAL', 'SAN ROQUE', '', '2', '41')");
    // A second patient with the other columns unset, there to be left out of the search for O'B.
    exec("INSERT INTO PATIENT_DATA..tbCashPatient (HospNum, LastName, FirstName) VALUES ('T2', 'CRUZ', "
         "'JOSE')");
    platform::Recordset rs = db->Execute(cashier::sql::CashPatients("O'B"));
    ASSERT_FALSE(rs.Eof());
    QStringList columns;
    // Read by position, because the order of the columns is what is being tested.
    for (int i = 0; i < rs.FieldCount(); ++i)
        columns << rs.Text(i);
    // The second column is the word CASH, which the inserted row does not contain.
    EXPECT_EQ(columns.mid(0, 8),
              (QStringList{"T1", "CASH", "O'BRIEN", "ANA", "SY", "12 RIZAL", "SAN ROQUE", ""}));
    // Compared as a date, so that the text form the server gives it does not matter.
    EXPECT_EQ(platform::vb::CDate(rs.Value(8)).date(), QDate(1985, 3, 14));
    // Age, civil status and sex close the row, in another order than the insert names them.
    EXPECT_EQ(columns.mid(9), (QStringList{"41", "2", "F"}));
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(rows(cashier::sql::CashPatients("ZZ")), "");
}

TEST_F(CashListProcs, PaidAssessmentsOfTheSectionWithPatientReceiptAndItemSecondToFourth)
{
    // CRUZ has three lines, but A3 is filed under CT and A4 is unpaid, which leaves A2. It is
    // listed although posted, unlike in the cash list.
    auto firstFour = [&](const QString &search) {
        QStringList out;
        platform::Recordset rs = db->Execute(cashier::sql::PaidAssessments("XR", search));
        for (; !rs.Eof(); rs.MoveNext())
            out << QStringList{rs.Text(0), rs.Text(1), rs.Text(2), rs.Text(3)}.join('|');
        return out.join(';');
    };
    // Every paid line filed under X-ray, charged or not, the doctor's and
    // the supply's too; not the unpaid line nor the CT receipt.
    EXPECT_EQ(firstFour("CRUZ"), "A2|CRUZ, JOSE|OR2|XR001");
    EXPECT_EQ(firstFour("OR4"), "A5|DIAZ, LEA|OR4|100204");
    // All three lines of OR1 come back, the fee D004 among them, in the order SetUp wrote them.
    EXPECT_EQ(firstFour("O'BRIEN"),
              "A1|O'BRIEN, ANA|OR1|XR001;A1|O'BRIEN, ANA|OR1|XR003;A1|O'BRIEN, ANA|OR1|D004");
}

} // namespace

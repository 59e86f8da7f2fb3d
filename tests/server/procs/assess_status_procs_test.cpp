// The assessments the status window follows, on the server: revoking one
// revokes its unpaid lines only while none is paid, and says why when it
// cannot; the reprint gives the assessment's lines; the status list's
// statement reads the lines of a section and a day.
#include "procs_fixture.h"

#include "assessment/statements.h"

using procstest::ProcsFixture;

namespace {

class AssessStatusProcs : public ProcsFixture {
protected:
    void SetUp() override
    {
        ProcsFixture::SetUp();
        // XR1 unpaid; XR2 paid; XR3 partly paid; XR4 revoked; XR5 cancelled
        // and expired; XR6 unpaid with a supply filed under X-ray.
        line("XR1", "XR", "XR001", "", "");
        line("XR1", "MD", "D001", "", "");
        line("XR2", "XR", "XR001", "1", "OR1");
        line("XR3", "XR", "XR001", "", "");
        line("XR3", "XR", "XR002", "1", "OR2");
        line("XR4", "XR", "XR001", "R", "");
        line("XR5", "XR", "XR001", "C", "");
        line("XR5", "XR", "XR002", "X", "");
        line("XR6", "XR", "XR001", "", "");
        line("XR6", "CX", "F1", "", "");
    }
    void line(const char *ref, const char *revenue, const char *item, const char *status,
              const char *orNumber)
    {
        exec(QStringLiteral(
                 "INSERT INTO BILLING..tbCashAssessment (RefNum, AssessNum, Name, TransDate, "
                 "RevenueID, ItemID, Quantity, Amount, DepartmentID, RecordStatus, ORNumber) VALUES "
                 "('%1', '%1', 'CRUZ, ANA', '2026-12-10 09:00:00', '%2', '%3', 1, 100, 'XR', '%4', "
                 "NULLIF('%5', ''))")
                 .arg(QLatin1String(ref), QLatin1String(revenue), QLatin1String(item), QLatin1String(status),
                      QLatin1String(orNumber)));
    }
    QString statuses(const QString &ref)
    {
        return rows(
            QStringLiteral("SELECT ItemID, ISNULL(RecordStatus, '') FROM BILLING..tbCashAssessment WHERE "
                           "RefNum = '%1' ORDER BY AssessID")
                .arg(ref));
    }
    // The server's refusal, "" when it revoked.
    QString revoke(const QString &ref)
    {
        try {
            exec(assessment::sql::RevokeAssessment(ref, ref, QStringLiteral("XR")));
        } catch (const platform::DbError &e) {
            return e.Description();
        }
        return {};
    }
};

TEST_F(AssessStatusProcs, OnlyAnAssessmentWithoutAPaidLineIsRevoked)
{
    struct Case {
        const char *name, *ref, *refusal, *after;
    } cases[] = {
        {"unpaid, a doctor's line too", "XR1", "", "XR001|R;D001|R"},
        {"unpaid, a supply filed under the section", "XR6", "", "XR001|R;F1|R"},
        {"paid", "XR2", "Assessment XR2 has a line paid on OR OR1 and cannot be revoked.", "XR001|1"},
        {"partly paid: the unpaid line stays", "XR3",
         "Assessment XR3 has a line paid on OR OR2 and cannot be revoked.", "XR001|;XR002|1"},
        {"already revoked", "XR4", "Assessment XR4 has no unpaid line to revoke.", "XR001|R"},
        {"cancelled and expired", "XR5", "Assessment XR5 has no unpaid line to revoke.", "XR001|C;XR002|X"},
        {"no such assessment (a quotation whose save drew none)", "XR9", "", ""},
        {"an empty number", "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(revoke(QString::fromLatin1(c.ref)), QString::fromLatin1(c.refusal));
        EXPECT_EQ(statuses(QString::fromLatin1(c.ref)), QString::fromLatin1(c.after));
    }
}

TEST_F(AssessStatusProcs, AReceiptWithoutItsPaidMarkStillStopsTheRevoke)
{
    // The cashier's receipt number is on the line before its status is.
    exec("UPDATE BILLING..tbCashAssessment SET ORNumber = 'OR9' WHERE RefNum = 'XR6' AND ItemID = 'F1'");
    EXPECT_EQ(revoke("XR6"), "Assessment XR6 has a line paid on OR OR9 and cannot be revoked.");
    EXPECT_EQ(statuses("XR6"), "XR001|;F1|");
}

TEST_F(AssessStatusProcs, TheReprintGivesTheAssessmentsLines)
{
    EXPECT_EQ(rows(assessment::sql::AssessmentReprint("XR3")).count(';'), 1);
    const QString first = rows(assessment::sql::AssessmentReprint("XR3")).section(';', 0, 0);
    EXPECT_TRUE(first.startsWith("XR3|XR3|CRUZ, ANA|")) << qPrintable(first);
    EXPECT_EQ(rows(assessment::sql::AssessmentReprint("XR9")), "");
}

TEST_F(AssessStatusProcs, TheStatusListReadsTheSectionsLinesOfTheDay)
{
    exec("INSERT INTO BILLING..tbCashAssessment (RefNum, AssessNum, Name, TransDate, RevenueID, ItemID, "
         "Amount, "
         "DepartmentID, RecordStatus) VALUES ('XR7', 'XR7', 'CRUZ, ANA', '2026-12-11 00:00:00', 'XR', "
         "'XR001', 5, "
         "'XR', ''), ('US1', 'US1', 'CRUZ, ANA', '2026-12-10 10:00:00', 'US', 'US001', 5, 'US', '')");
    const QString day = rows(assessment::sql::AssessmentStatusList("XR", "CRUZ", "12/10/2026"));
    EXPECT_EQ(day.count(';') + 1, 10); // the ten lines of the 10th, not the 11th's nor the ultrasound
    EXPECT_FALSE(day.contains("XR7"));
    EXPECT_FALSE(day.contains("US1"));
    EXPECT_TRUE(day.contains("|REVOKED|"));
    EXPECT_TRUE(day.contains("|CANCELLED|"));
    EXPECT_TRUE(day.contains("|EXPIRED|"));
    EXPECT_TRUE(day.contains("|OR2|"));
    EXPECT_TRUE(day.contains("|12/10/2026|")); // an unpaid line's status is its date
    // Every date, and a name that starts no line.
    EXPECT_TRUE(rows(assessment::sql::AssessmentStatusList("XR", "CRU", "")).contains("XR7"));
    EXPECT_EQ(rows(assessment::sql::AssessmentStatusList("XR", "SANTOS", "")), "");
    EXPECT_TRUE(rows(assessment::sql::AssessmentStatusList("US", "", "12/10/2026")).startsWith("US1|"));
}

} // namespace

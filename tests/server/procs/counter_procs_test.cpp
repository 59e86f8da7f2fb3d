// Charge-slip counters drawn through the server: the number drawn, the
// counter left behind, and no number issued twice to two writers.
#include "procs_fixture.h"

#include <set>
#include <thread>

using procstest::ProcsFixture;

namespace {

class CounterProcs : public ProcsFixture {
protected:
    void SetUp() override
    {
        ProcsFixture::SetUp();
        exec(QStringLiteral("INSERT INTO RADIOLOGY..tbXROpd (CSlip) VALUES (7)"));
        exec(QStringLiteral(
            "INSERT INTO RADIOLOGY..tbRadiologyRevenues (RevenueID, Gtype, Form, RefNumSuffix, Active, "
            "ChargeSlipNum) VALUES ('XR', 2, 'XRAY', 'X', '1', 40), ('P4', 8, 'PET', 'P', '1', NULL)"));
        exec(QStringLiteral("INSERT INTO DUROVIDL_AREA..tbchargeslipsetup (Revenueid, IPDSlip, OPDSlip) "
                            "VALUES ('XR', 100, 500)"));
    }
    QString draw(const QString &scheme, const QString &revenue,
                 const QString &inPatient = QStringLiteral("0"))
    {
        return rows(QStringLiteral("RADIOLOGY..spRadio_DrawChargeSlip '%1', '%2', '%3'")
                        .arg(scheme, revenue, inPatient));
    }
};

struct SchemeCase {
    const char *name;
    const char *scheme;
    const char *revenue;
    const char *inPatient;
    const char *first;
    const char *second;
    const char *counterQuery;
    const char *counterAfter;
};

const SchemeCase schemeCases[] = {
    {"SectionTable", "XRAY", "XR", "0", "7", "8", "SELECT CSlip FROM RADIOLOGY..tbXROpd", "9"},
    {"SectionMaster", "REVENUE", "XR", "0", "40", "41",
     "SELECT ChargeSlipNum FROM RADIOLOGY..tbRadiologyRevenues WHERE RevenueID = 'XR'", "42"},
    {"NullMasterCountsAsOne", "OTHER", "P4", "0", "1", "2",
     "SELECT ChargeSlipNum FROM RADIOLOGY..tbRadiologyRevenues WHERE RevenueID = 'P4'", "3"},
    {"SiteInPatient", "SETUP", "XR", "1", "100", "101",
     "SELECT IPDSlip, OPDSlip FROM DUROVIDL_AREA..tbchargeslipsetup", "102|500"},
    {"SiteOutPatient", "SETUP", "XR", "0", "500", "501",
     "SELECT IPDSlip, OPDSlip FROM DUROVIDL_AREA..tbchargeslipsetup", "100|502"},
};

class SchemeTest : public CounterProcs, public ::testing::WithParamInterface<SchemeCase> {};

TEST_P(SchemeTest, IssuesTheCounterAndLeavesTheNext)
{
    const SchemeCase &c = GetParam();
    EXPECT_EQ(
        draw(QString::fromLatin1(c.scheme), QString::fromLatin1(c.revenue), QString::fromLatin1(c.inPatient)),
        QString::fromLatin1(c.first));
    EXPECT_EQ(
        draw(QString::fromLatin1(c.scheme), QString::fromLatin1(c.revenue), QString::fromLatin1(c.inPatient)),
        QString::fromLatin1(c.second));
    EXPECT_EQ(rows(QString::fromLatin1(c.counterQuery)), QString::fromLatin1(c.counterAfter));
}

INSTANTIATE_TEST_SUITE_P(Schemes, SchemeTest, ::testing::ValuesIn(schemeCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CounterProcs, MissingCounterRowDrawsNothing)
{
    EXPECT_EQ(db->Execute(QStringLiteral("RADIOLOGY..spRadio_DrawChargeSlip 'MRI', 'MR', '0'")).RecordCount(),
              0);
    EXPECT_EQ(
        db->Execute(QStringLiteral("RADIOLOGY..spRadio_DrawChargeSlip 'REVENUE', 'ZZ', '0'")).RecordCount(),
        0);
    EXPECT_THROW(db->Execute(QStringLiteral("RADIOLOGY..spRadio_DrawChargeSlip 'BOGUS', 'XR', '0'")),
                 platform::DbError);
}

TEST_F(CounterProcs, TwoWritersNeverDrawTheSameNumber)
{
    constexpr int DrawsEach = 150;
    auto drawMany = [this](const QString &scheme) {
        std::vector<qlonglong> numbers;
        auto c = connect();
        for (int i = 0; i < DrawsEach; ++i) {
            const auto rs =
                c->Execute(QStringLiteral("RADIOLOGY..spRadio_DrawChargeSlip '%1', 'XR', '0'").arg(scheme));
            numbers.push_back(rs.Text(0).toLongLong());
        }
        return numbers;
    };
    for (const QString &scheme : {QStringLiteral("XRAY"), QStringLiteral("REVENUE")}) {
        std::vector<qlonglong> a, b;
        std::thread first([&] { a = drawMany(scheme); });
        std::thread second([&] { b = drawMany(scheme); });
        first.join();
        second.join();
        std::set<qlonglong> all(a.begin(), a.end());
        all.insert(b.begin(), b.end());
        EXPECT_EQ(all.size(), size_t(2 * DrawsEach)) << scheme.toStdString();
        // No gaps either: every number from the start was issued once.
        const qlonglong start = scheme == QLatin1String("XRAY") ? 7 : 40;
        EXPECT_EQ(*all.begin(), start);
        EXPECT_EQ(*all.rbegin(), start + 2 * DrawsEach - 1);
    }
}

} // namespace

namespace {

class LoginSequence : public ProcsFixture {};

TEST_F(LoginSequence, TwoWorkstationsLoggingInAtOnceGetDistinctSequences)
{
    constexpr int LoginsEach = 60;
    auto logIn = [this](const QString &employee) {
        auto c = connect();
        for (int i = 0; i < LoginsEach; ++i) {
            // Both read the same maximum before writing, as the program does.
            const QString next = c->Execute(QStringLiteral("Select Max(logsequence) + 1  as LogSequence from "
                                                           "Radiology..tbRadiology_UserLogin"))
                                     .Text(0);
            c->Execute(
                QStringLiteral("Radiology..SP_Radiology_UserLogin '%1','%2', 'LogIn:', '12/1/2026', ''")
                    .arg(next, employee));
        }
    };
    std::thread first([&] { logIn(QStringLiteral("2001")); });
    std::thread second([&] { logIn(QStringLiteral("3001")); });
    first.join();
    second.join();
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(DISTINCT logsequence), COUNT(*), MAX(logsequence) FROM "
                                  "Radiology..tbRadiology_UserLogin")),
              QStringLiteral("120|120|120"));
}

} // namespace

// The film record's procedures on the demo department, called with the
// statements the film windows send: the films used and wasted they store
// reach the film reports, and film movements reach the stock card.
#include "procs_fixture.h"

#include "masters/statements.h"
#include "reports/statements.h"

using procstest::allText;

namespace {

class FilmProcs : public procstest::DemoProcs {
protected:
    static QStringList counts(std::initializer_list<const char *> texts)
    {
        QStringList list;
        for (const char *t : texts)
            list << QString::fromLatin1(t);
        return list;
    }
};

TEST_F(FilmProcs, TheDemoRecordIsReadByRequestAndSection)
{
    EXPECT_EQ(rows(masters::sql::FilmsUsed("RD980001", "XR")), "1|2||||||0");
    EXPECT_EQ(rows(masters::sql::FilmsUsed("RD980001", "CT")), "");
    const QString record = rows(masters::sql::LoadRequestWaste("2", "RD980001"));
    EXPECT_TRUE(record.startsWith("H980002|RD980001|198002|DAYLO|PEDRO|REYES|XR001|Chest PA|"))
        << record.toStdString();
    EXPECT_TRUE(record.contains("|PATIENT MOVED|F|4001|O'BRIEN, KEVIN|")) << record.toStdString();
    EXPECT_TRUE(record.endsWith("||1||||||")) << record.toStdString(); // one 10x12 spoilt
    // Another group's request is not found.
    EXPECT_EQ(rows(masters::sql::LoadRequestWaste("1", "RD980001")), "");
    const QString released = rows(masters::sql::LoadRequestWaste("2", "RD980002"));
    EXPECT_TRUE(released.contains("|ISABEL DAYLO|0|0|1|")) << released.toStdString();
}

TEST_F(FilmProcs, StoredCountsReachTheFilmReports)
{
    exec(masters::sql::UpdateFilmsUsed("2", "RD980001",
                                       counts({" 3", " 0", "-1", " 0", " 0", " 0", " 0", " 2"})));
    EXPECT_EQ(rows(masters::sql::FilmsUsed("RD980001", "XR")), "3|0|-1|0|0|0|0|2");
    // The main window sends its counts without the blank.
    exec(masters::sql::UpdateFilmsUsed("2", "RD980001", counts({"4", "0", "0", "0", "0", "0", "0", "0"})));
    EXPECT_EQ(rows(masters::sql::FilmsUsed("RD980001", "XR")), "4|0|0|0|0|0|0|0");

    exec(masters::sql::UpdateFilmsWaste(
        counts({"2", "RD980001", "XR001", " 0", " 2", " 0", " 0", " 0", " 0", " 0", "LIGHT LEAK", "4001",
                "QC", "4001", "12/13/2026 09:05:00 AM", " 1"})));
    EXPECT_EQ(rows("SELECT FilmCode, Quantity, UserID FROM RADIOLOGY..tbRadioFilmWaste WHERE RequestNum = "
                   "'RD980001' ORDER BY FilmCode"),
              "2|2|4001;8|1|4001");
    EXPECT_EQ(rows("SELECT WastageCause, Location, RadTechCode, convert(varchar(19), XrayDate, 120) FROM "
                   "RADIOLOGY..tbRadioFilmRecord WHERE RequestNum = 'RD980001'"),
              "LIGHT LEAK|QC|4001|2026-12-13 09:05:00");
    // Today's waste report counts the stored waste.
    const QString today = rows("SELECT convert(varchar(10), getdate(), 101)");
    exec(reports::sql::FilmsWasted(today, "2001"));
    EXPECT_EQ(
        rows("SELECT FilmCode, SUM(Quantity) FROM RADIOLOGY..tbRadioDailyFilmRep WHERE UserID = '2001' AND "
             "RevenueID = 'XR' GROUP BY FilmCode ORDER BY FilmCode"),
        "2|2;8|1");
}

TEST_F(FilmProcs, BadValuesAreRefused)
{
    EXPECT_TRUE(refusal(masters::sql::UpdateFilmsUsed("2", "RX000000",
                                                      counts({"1", "0", "0", "0", "0", "0", "0", "0"})))
                    .contains("RX000000"));
    EXPECT_TRUE(refusal(masters::sql::UpdateFilmsUsed("2", "RD980001",
                                                      counts({"40000", "0", "0", "0", "0", "0", "0", "0"})))
                    .contains("40000"));
    EXPECT_TRUE(refusal(masters::sql::PostFilmStock("XX", "H1", "1", "1", "12/13/2026 09:05:00 AM", "C1", "1",
                                                    "4001"))
                    .contains("XX"));
    EXPECT_EQ(rows(masters::sql::FilmsUsed("RD980001", "XR")), "1|2||||||0");
}

TEST_F(FilmProcs, AFilmMovementIsAStockCardRow)
{
    exec(masters::sql::PostFilmStock("CC", "H980002", "198002", "2", "12/13/2026 09:05:00 AM", "C980001X",
                                     "2.5", "4001"));
    EXPECT_EQ(rows("SELECT TransType, HospNum, IdNum, ItemID, PostingTime, Reference, Quantity, EmployeeID, "
                   "LocationID FROM INVENTORY..tbInvStockCard WHERE Reference = 'C980001X'"),
              "CC|H980002|198002|2|12/13/2026 09:05:00 AM|C980001X|2.5|4001|165");
}

} // namespace

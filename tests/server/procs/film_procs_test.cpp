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
    // The demo's spoilt 10x12 stays as recorded; the second is added.
    EXPECT_EQ(rows("SELECT FilmCode, Quantity, UserID FROM RADIOLOGY..tbRadioFilmWaste WHERE RequestNum = "
                   "'RD980001' ORDER BY FilmCode, ID"),
              "2|1|4001;2|1|4001;8|1|4001");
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

// A film spoilt three days ago (RD980001's 10x12, recorded by 2001) stays in
// that day whatever later saves of the record do to other counts; films
// spoilt since are added today by the saver (4001), and a lower count takes
// films off the latest rows first. Each line: the waste counts of codes 2
// and 8 saved, then the rows as code|films|recorder|days ago.
TEST_F(FilmProcs, SpoiltFilmsStayInTheDayTheyWereRecorded)
{
    exec("UPDATE RADIOLOGY..tbRadioFilmWaste SET TransDate = DATEADD(day, -3, GETDATE()), UserID = '2001' "
         "WHERE RequestNum = 'RD980001'");
    struct Save {
        const char *code2, *code8, *rows;
    };
    const Save saves[] = {
        {" 1", " 0", "2|1|2001|3"},                       // only the location changed
        {" 3", " 1", "2|1|2001|3;2|2|4001|0;8|1|4001|0"}, // two more 10x12, one SCF
        {" 2", " 1", "2|1|2001|3;2|1|4001|0;8|1|4001|0"}, // one of today's taken back
        {" 1", " 1", "2|1|2001|3;8|1|4001|0"},            // today's 10x12 gone
        {" 0", "-1", "8|-1|4001|0"},                      // below the rows: the rest today
        {" 0", "-1", "8|-1|4001|0"},                      // again: nothing moves
    };
    for (const Save &save : saves) {
        SCOPED_TRACE(std::string(save.code2) + " / " + save.code8);
        exec(masters::sql::UpdateFilmsWaste(
            counts({"2", "RD980001", "XR001", " 0", save.code2, " 0", " 0", " 0", " 0", " 0", "LIGHT LEAK",
                    "4001", "QC", "4001", "12/13/2026 09:05:00 AM", save.code8})));
        EXPECT_EQ(
            rows("SELECT FilmCode, Quantity, UserID, DATEDIFF(day, TransDate, GETDATE()) FROM "
                 "RADIOLOGY..tbRadioFilmWaste WHERE RequestNum = 'RD980001' ORDER BY FilmCode, TransDate, "
                 "ID"),
            save.rows);
    }
    EXPECT_EQ(rows("SELECT Location FROM RADIOLOGY..tbRadioFilmRecord WHERE RequestNum = 'RD980001'"), "QC");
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

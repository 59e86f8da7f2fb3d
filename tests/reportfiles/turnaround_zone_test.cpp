// The turnaround report counts a result's minutes as the department's
// clocks ran, on either server, in a department whose zone moves its clocks:
// a result verified half an hour after its request is 30 minutes whether the
// clocks went forward or back between them (never 90, "Late", nor -30), and
// in the hour the clocks go through twice a time is read as its first pass
// unless its result would then come before its request. The stored times
// are the clocks' faces, as the department keeps them.
//
// Exam ZC900 "Zone Check" of CT, its target 60 minutes for uncomplicated
// cases; in New York (clocks forward 8 March 2026 02:00 -> 03:00, back
// 1 November 2026 02:00 -> 01:00) and in Santiago (back 4 April 2026
// 24:00 -> 23:00, forward 6 September 2026 00:00 -> 01:00):
//
//   request   New York                    Santiago                    minutes
//   8995001   03-08 01:50 -> 03-08 03:20  09-05 23:50 -> 09-06 01:20  30 On time (forward)
//   8995002   11-01 01:50 -> 11-01 01:20  04-04 23:50 -> 04-04 23:20  30 On time (second pass)
//   8995003   11-01 01:10 -> 11-01 01:40  04-04 23:10 -> 04-04 23:40  30 On time (first pass)
//   8995004   11-01 00:30 -> 11-01 01:35  04-04 22:30 -> 04-04 23:35  65 Late   (first pass)
#include "support/demo_on_server.h"
#include "support/report_text.h"
#include "support/workstation_zone.h"

#include "platform/report/report.h"

#include <QRegularExpression>

#include <optional>

namespace {

struct ZoneCase {
    const char *zone, *from, *to;
    const char *times[4][2]; // request, result of 8995001 to 8995004
};

const ZoneCase Zones[] = {
    {"America/New_York",
     "2026-03-08",
     "2026-11-01",
     {{"2026-03-08 01:50:00", "2026-03-08 03:20:00"},
      {"2026-11-01 01:50:00", "2026-11-01 01:20:00"},
      {"2026-11-01 01:10:00", "2026-11-01 01:40:00"},
      {"2026-11-01 00:30:00", "2026-11-01 01:35:00"}}},
    {"America/Santiago",
     "2026-04-04",
     "2026-09-06",
     {{"2026-09-05 23:50:00", "2026-09-06 01:20:00"},
      {"2026-04-04 23:50:00", "2026-04-04 23:20:00"},
      {"2026-04-04 23:10:00", "2026-04-04 23:40:00"},
      {"2026-04-04 22:30:00", "2026-04-04 23:35:00"}}},
};

struct Param {
    Server server;
    const ZoneCase *zone;
};

void PrintTo(const Param &p, std::ostream *os)
{
    PrintTo(p.server, os);
    *os << " in " << p.zone->zone;
}

std::string ParamName(const ::testing::TestParamInfo<Param> &info)
{
    return info.param.server == Server::Embedded ? "Embedded" : "Department";
}

class TurnaroundZone : public ::testing::TestWithParam<Param> {
protected:
    void SetUp() override
    {
        const ZoneCase &c = *GetParam().zone;
        zone.emplace(c.zone);
        db = place.open(GetParam().server);
        db->Execute("INSERT INTO RADIOLOGY..tbBuildTAT (itemid, revenueid, InHours, InMinutes, OutHours, "
                    "OutMinutes, Active) VALUES ('ZC900', 'CT', '2', '0', '1', '0', '1')");
        for (int i = 0; i < 4; ++i) {
            const QString request = QStringLiteral("899500%1").arg(i + 1);
            db->Execute(
                QStringLiteral("INSERT INTO RADIOLOGY..tbCTRequest (RequestNum, RevenueID, RefNum, "
                               "HospNum, IdNum, Code, Description, TransDate, LastName, FirstName, Sex, "
                               "Quantity, Amount, UserID, swfin) VALUES ('%1', 'CT', 'C0ZC%2', "
                               "'H0ZC01', '0ZC001OPD', 'ZC900', 'Zone Check', '%3', 'REYES', 'ANA', "
                               "'F', 1, 500, '2001', 'X')")
                    .arg(request)
                    .arg(i + 1)
                    .arg(QLatin1String(c.times[i][0])));
            db->Execute(
                QStringLiteral("INSERT INTO RADIOLOGY..tbCTResult (RequestNum, RevenueID, HospNum, Idnum, "
                               "ItemCode, ResultDate, RadCode, UserID, ExamDate, Examination, EditCount) "
                               "VALUES ('%1', 'CT', 'H0ZC01', '0ZC001OPD', 'ZC900', '%2', 'D001', "
                               "'4001', '%3', 'Zone Check', 0)")
                    .arg(request, QLatin1String(c.times[i][1]), QLatin1String(c.times[i][0])));
        }
    }
    std::optional<WorkstationZone> zone;
    DemoOnServer place;
    std::shared_ptr<platform::Connection> db;
};

TEST_P(TurnaroundZone, AResultsMinutesAreCountedAsTheDepartmentsClocksRan)
{
    const ZoneCase &c = *GetParam().zone;
    // What is stored is what the clocks showed.
    EXPECT_EQ(db->Execute("SELECT CONVERT(VARCHAR(19), ResultDate, 120) FROM RADIOLOGY..tbCTResult WHERE "
                          "RequestNum = '8995002'")
                  .Text(0),
              QLatin1String(c.times[1][1]));
    platform::ReportEngine engine(db.get());
    auto report = engine.OpenReport(
        QStringLiteral(RAD_SOURCE_DIR "/runtime/Reports/Report_TurnAroundTime_detailed.rpt"));
    const QStringList values{"CT", QString::fromLatin1(c.from), QString::fromLatin1(c.to),
                             "1",  "Quillmere Medical Center",  "12 River Road"};
    for (int p = 0; p < values.size(); ++p)
        report->ParameterFields(p + 1).SetCurrentValue(values[p]);
    const QStringList lines = reporttext::ReportText(*report)
                                  .replace(QRegularExpression(QStringLiteral("[ \\t]+")), " ")
                                  .split(QLatin1Char('\n'));
    const char *expected[] = {"60 30 On time", "60 30 On time", "60 30 On time", "60 65 Late"};
    for (int i = 0; i < 4; ++i) {
        const QString request = QStringLiteral("899500%1 ").arg(i + 1);
        const QStringList line = lines.filter(request);
        ASSERT_EQ(line.size(), 1) << lines.join('\n').toStdString();
        EXPECT_TRUE(line.front().trimmed().endsWith(QLatin1String(expected[i])))
            << line.front().toStdString();
    }
    // The exam's own count and average: (30 + 30 + 30 + 65) / 4 = 38.75.
    const qsizetype exam = lines.indexOf(QStringLiteral("Zone Check"));
    ASSERT_GE(exam, 0) << lines.join('\n').toStdString();
    const QStringList after = lines.mid(exam).filter(QStringLiteral("Results: "));
    ASSERT_FALSE(after.isEmpty());
    EXPECT_EQ(after.front().trimmed(), QStringLiteral("Results: 4, on time: 3, late: 1 Average minutes: 39"));
}

// Named "<zone>/...<server>": the department server's cases end in
// "/Department", as every test of the department server here does.
INSTANTIATE_TEST_SUITE_P(NewYork, TurnaroundZone,
                         ::testing::Values(Param{Server::Embedded, &Zones[0]},
                                           Param{Server::Department, &Zones[0]}),
                         ParamName);
INSTANTIATE_TEST_SUITE_P(Santiago, TurnaroundZone,
                         ::testing::Values(Param{Server::Embedded, &Zones[1]},
                                           Param{Server::Department, &Zones[1]}),
                         ParamName);

} // namespace

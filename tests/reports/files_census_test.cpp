// The census lists, the film loans and the list of exams printed on the demo
// department: each file filled as its caller fills it (its procedure run
// first where the caller runs one), rendered to PDF and read back: its
// title, a row the department holds and the total the tables give.
#include "support/demo_department.h"
#include "support/report_text.h"

#include "platform/report/report.h"

#include <QDate>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Each test opens a report through openWith, reads it back with censusText and takes the expected
// figures from db, the connection the report engine is also given. Expected counts are queried
// rather than written down, so the demo rows can change without touching the tests.
class CensusFiles : public DemoDepartmentSuite<> {
protected:
    static QString censusReportPath(const QString &file)
    {
        // RAD_SOURCE_DIR must be a string literal, because it is joined to the folder name at
        // compile time. The report files therefore come from the source tree, whatever the working
        // directory is.
        return QStringLiteral(RAD_SOURCE_DIR "/runtime/Reports/") + file;
    }
    static QString censusText(platform::Report &report)
    {
        // A font may draw "fi" and "fl" as one character, and the text read back then holds that
        // character. Spelling them out lets the plain contains() searches of the tests match.
        return reporttext::ReportText(report)
            .replace(QChar(0xFB01), QLatin1String("fi"))
            .replace(QChar(0xFB02), QLatin1String("fl"));
    }
    // "$DAY" today as the daily window sends it, "$CDAY" as the census
    // window does, "$FROM" a week ago.
    static QString censusValue(QString v)
    {
        const QDate today = QDate::currentDate();
        // Each token starts with its own dollar sign, so replacing $DAY first leaves $CDAY alone.
        // Text without a token comes back unchanged. For the fifth of March, $DAY starts 03/05,
        // $CDAY ends 03/05 and $ISO ends 03-05.
        return v.replace(QLatin1String("$DAY"), today.toString(QStringLiteral("MM/dd/yyyy")))
            .replace(QLatin1String("$CDAY"), today.toString(QStringLiteral("yyyy/MM/dd")))
            .replace(QLatin1String("$ISO"), today.toString(Qt::ISODate))
            .replace(QLatin1String("$FROM"), today.addDays(-7).toString(QStringLiteral("MM/dd/yyyy")));
    }
    // The callers declare the engine before the report they get from here, so the report is
    // destroyed first. Keep that order when adding a test.
    static std::unique_ptr<platform::Report> openWith(platform::ReportEngine &engine, const QString &file,
                                                      const QStringList &values)
    {
        auto report = engine.OpenReport(censusReportPath(file));
        // Report parameters count from 1 and the list from 0: values[2] fills field 3. A value out
        // of place in a case lands in the wrong parameter.
        for (int p = 0; p < values.size(); ++p)
            report->ParameterFields(p + 1).SetCurrentValue(censusValue(values[p]));
        return report;
    }
};

struct CensusCase {
    const char *file;
    const char *procedure; // what the caller runs first, or nullptr
    QStringList values;    // by position
    const char *title;
    // Either a whole FROM clause or just a user ID, which the test expands. A clause must call its
    // table c, because the queries select c.RequestNum, c.IDNum or c.Amount from it.
    const char *rows;  // the rows the list shows: "FROM ... WHERE ..." with a Patient and a Number column
    const char *total; // the words before the count
    const char *also = nullptr;
    // Set this only where the table in rows has an Amount column, since the test then sums it.
    bool amounts = false; // the list sums the requests' amounts
};

} // namespace

// The report is compared with the table it lists, queried after the procedure has run: the row
// count, the lowest number and, where the list sums them, the amounts.
TEST_F(CensusFiles, EachCensusShowsItsWorkTableRowsAndCountsThem)
{
    const QString hosp = QStringLiteral("Quillmere Medical Center");
    const QString addr = QStringLiteral("12 River Road");
    // A case whose rows is E425 becomes this clause with c.UserID = 'E425'.
    const char *requests = "FROM RADIOLOGY..tbRadioDailyCensusRep c WHERE c.UserID = '%1'";
    // The four request censuses each use their own user ID, E425 to E428, in the procedure, the
    // parameters and the count, so rows kept for one do not enter another's total. The day ranges
    // run from midnight up to, but not including, the next midnight, so a row stamped at any time
    // of the day is counted.
    const CensusCase cases[] = {
        {"DailyReportUngroup.rpt",
         "RADIOLOGY..spRadio_DailyOut '2', '$DAY', 'E425'",
         {"2", "$DAY", "E425", "O", hosp, addr, "1"},
         "Daily Census Report",
         "E425",
         "Total patients: ",
         "Out-patients",
         true},
        {"DailyReport.rpt",
         "RADIOLOGY..spRadio_DailyOut '2', '$DAY', 'E426'",
         {"2", "$DAY", "E426", "O", hosp, addr, "2"},
         "Daily Census Report by Doctor",
         "E426",
         "Total patients: ",
         "X-Ray",
         true},
        {"MonthlyCensusUngroup.rpt",
         "RADIOLOGY..spRadio_MonthlyOut '1', '$FROM', '$DAY', 'E427'",
         {"1", "$FROM", "$DAY", "E427", "O", hosp, addr, "1"},
         "Monthly Census Report",
         "E427",
         "Total patients: ",
         nullptr,
         true},
        {"MonthlyCensusReport.rpt",
         "RADIOLOGY..spRadio_MonthlyIn '2', '$FROM', '$DAY', 'E428'",
         {"2", "$FROM", "$DAY", "E428", "I", hosp, addr, "2"},
         "Monthly Census Report by Doctor",
         "E428",
         "Total patients: ",
         "In-patients",
         true},
        {"CensusStation.RPT",
         "Patient_Data..sp_adm_censusbystation '$CDAY', ''",
         {"$CDAY"},
         "Census Report",
         "FROM PATIENT_DATA..tbCensusReport c WHERE c.Arrangement = 'S' AND c.CensusDate >= '$ISO' AND "
         "c.CensusDate < DATEADD(day, 1, '$ISO')",
         "Total patients: "},
        {"GrandCensus_ZUP.RPT",
         "Patient_Data..sp_adm_censusallpatient '$CDAY', ''",
         {"$CDAY"},
         "In-Patient Census",
         "FROM PATIENT_DATA..tbCensusReport c WHERE c.Arrangement = 'A' AND c.CensusDate >= '$ISO' AND "
         "c.CensusDate < DATEADD(day, 1, '$ISO')",
         "Total patients: "},
        {"DailyDischargeList.rpt",
         "PATIENT_DATA..sp_Adm_DailyDischarges '$DAY'",
         {"$DAY", "Juan Dela Cruz"},
         "Daily Discharge List",
         "FROM PATIENT_DATA..tbAdmDailyDischargeRep c WHERE c.DischargeDate >= '$ISO' AND c.DischargeDate < "
         "DATEADD(day, 1, '$ISO')",
         "Total patients: ",
         "Prepared by: Juan Dela Cruz"},
        {"DischargeNoticeMonitoring.rpt",
         nullptr,
         {"$DAY"},
         "List of Discharge Notices",
         "FROM STATION..tbnursedischargenotice c WHERE c.NoticeDate >= '$ISO' AND c.NoticeDate < "
         "DATEADD(day, "
         "1, '$ISO')",
         "Total notices: ",
         "May go home once the X-ray bill is settled."},
    };
    for (const CensusCase &c : cases) {
        SCOPED_TRACE(c.file);
        // This has to come before the report is read and the rows are counted, as both look at
        // what the procedure leaves behind. The discharge notices have no procedure and are read
        // from their table as it stands.
        if (c.procedure) db->Execute(censusValue(QString::fromLatin1(c.procedure)));
        platform::ReportEngine engine(db.get());
        auto report = openWith(engine, QString::fromLatin1(c.file), c.values);
        // Several files take only a date as parameter, yet the hospital's name is expected on
        // every one, so it is handed over apart from the parameters.
        report->SetHospitalName(hosp);
        const QString text = censusText(*report);
        QString rows = censusValue(QString::fromLatin1(c.rows));
        // The test tells a clause from a user ID by its first word, so a clause must begin with
        // FROM in capitals.
        if (!rows.startsWith(QLatin1String("FROM"))) rows = QString::fromLatin1(requests).arg(rows);
        // The count stays text because it is appended to the label: 3 rows must print as "Total
        // patients: 3".
        const QString count = db->Execute(QStringLiteral("SELECT COUNT(*) ") + rows).Text(0);
        // With no rows the total would prove nothing about the list, so an empty table counts as a
        // failure too.
        EXPECT_GT(count.toInt(), 0) << rows.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(c.title))) << text.toStdString();
        EXPECT_TRUE(text.contains(hosp)) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(c.total) + count)) << text.toStdString();
        if (c.also) {
            EXPECT_TRUE(text.contains(QLatin1String(c.also))) << text.toStdString();
        }
        // The request censuses are known by request number, the admission and discharge lists by
        // the patient's IDNum. The choice follows the table named in the clause.
        const QString number = rows.contains(QLatin1String("tbRadioDailyCensusRep"))
                                   ? QStringLiteral("RequestNum")
                                   : QStringLiteral("IDNum");
        // MIN gives one definite row without relying on the order of the list. The space searched
        // for after the number keeps it from matching the start of a longer one.
        const QString first = db->Execute(QStringLiteral("SELECT MIN(c.%1) ").arg(number) + rows).Text(0);
        EXPECT_TRUE(text.contains(first + QLatin1Char(' '))) << first.toStdString();
        if (c.amounts) {
            const double sum = db->Execute(QStringLiteral("SELECT SUM(c.Amount) ") + rows).Text(0).toDouble();
            // The sum is written as the report prints it, with thousands commas and two decimals:
            // 12345.5 becomes "12,345.50". Naming the locale keeps the machine's own settings out
            // of it.
            const QString printed = QLocale(QLocale::English).toString(sum, 'f', 2);
            EXPECT_TRUE(text.contains(printed)) << printed.toStdString() << "\n" << text.toStdString();
        }
    }
}

// Only the first doctor by name is checked: a first row with a count of 3 must show as "Patients
// of", the name, a colon and 3.
TEST_F(CensusFiles, ADailyCensusGroupedByDoctorTellsEachDoctorsPatients)
{
    // The user ID here, in the query below and in the report's third parameter must be the same,
    // or the three would look at different rows.
    db->Execute(censusValue(QStringLiteral("RADIOLOGY..spRadio_DailyOut '2', '$DAY', 'E425'")));
    // The inner join leaves out rows whose code has no doctor on file, so the first row has a name
    // to look for.
    const auto doctors = db->Execute(QStringLiteral(
        "SELECT d.Lastname + ', ' + d.Firstname, COUNT(*) FROM RADIOLOGY..tbRadioDailyCensusRep c "
        "JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = c.DoctorCode WHERE c.UserID = 'E425' "
        "GROUP BY d.Lastname + ', ' + d.Firstname ORDER BY 1"));
    // Stops here when there is no doctor, since the reads of the first row below would have
    // nothing to give.
    ASSERT_FALSE(doctors.Eof());
    platform::ReportEngine engine(db.get());
    // The hospital's name and address go in empty, as no check below reads them.
    auto report =
        openWith(engine, QStringLiteral("DailyReport.rpt"), {"2", "$DAY", "E425", "O", "", "", "1"});
    const QString text = censusText(*report);
    EXPECT_TRUE(text.contains(QStringLiteral("Patients of %1: %2").arg(doctors.Text(0), doctors.Text(1))))
        << text.toStdString();
}

// The workbook is checked through the XML inside it: the headings as shared strings, the patients
// as rows of the first sheet.
TEST_F(CensusFiles, TheCensusExportsARowPerPatientUnderItsHeadings)
{
    db->Execute(censusValue(QStringLiteral("Patient_Data..sp_adm_censusallpatient '$CDAY', ''")));
    platform::ReportEngine engine(db.get());
    auto report = openWith(engine, QStringLiteral("GrandCensus_ZUP.RPT"), {"$CDAY"});
    // The folder and the workbook in it are deleted at the end of the test, so everything is read
    // before then.
    QTemporaryDir out;
    // The format and the file name have to be set before Export, which takes them from these
    // options.
    report->ExportOptions().FormatType = platform::ExportFormat::Excel;
    report->ExportOptions().DiskFileName = out.filePath(QStringLiteral("census.xlsx"));
    report->Export(false);
    // A workbook is a ZIP archive, and -p writes one entry to standard output without unpacking it
    // to disk. The unzip program must be on the path. If it cannot start, waitForFinished returns
    // false and the check fails.
    auto unzip = [&](const char *entry) {
        QProcess p;
        p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), out.filePath(QStringLiteral("census.xlsx")),
                                          QString::fromLatin1(entry)});
        EXPECT_TRUE(p.waitForFinished(-1));
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QString strings = unzip("xl/sharedStrings.xml");
    const QString sheet = unzip("xl/worksheets/sheet1.xml");
    // The tags around the heading demand the whole string, so "Date" does not pass on a longer
    // text that contains it.
    for (const char *heading : {"Number", "Date", "Patient", "Particulars", "Room", "Doctor"})
        EXPECT_TRUE(strings.contains(QStringLiteral("<t>%1</t>").arg(QLatin1String(heading)))) << heading;
    const int count =
        db->Execute(censusValue(QStringLiteral(
                        "SELECT COUNT(*) FROM PATIENT_DATA..tbCensusReport WHERE Arrangement = "
                        "'A' AND CensusDate >= '$ISO' AND CensusDate < DATEADD(day, 1, '$ISO')")))
            .Text(0)
            .toInt();
    ASSERT_GT(count, 0);
    // The extra row is the headings': 5 patients must give 6 rows. A title or total row in the
    // sheet would fail this.
    EXPECT_EQ(sheet.count(QLatin1String("<row ")), count + 1);
}

// The loans of one section in each order the options offer: the request
// numbers come in the order of the chosen column.
TEST_F(CensusFiles, TheFilmLoansComeInTheChosenOrder)
{
    // Two more X-ray loans out and one more brought back, so each order shows.
    db->Execute(QStringLiteral(
        "INSERT INTO RADIOLOGY..tbRadioFilmLoans (RevenueID, RequestNum, ByFolder, BorrowedBy, Location, "
        "BorrowedDate, BorrowEncoder) VALUES ('XR', '8200001', '0', 'Dr. Andres Bautista', 'ICU', "
        "'2026-12-01 09:00:00.000', '2003')"));
    // Against the loan above, this one comes later by borrower but earlier by date and by
    // location, so a report that ignores the chosen order cannot pass every case.
    db->Execute(QStringLiteral(
        "INSERT INTO RADIOLOGY..tbRadioFilmLoans (RevenueID, RequestNum, ByFolder, BorrowedBy, Location, "
        "BorrowedDate, BorrowEncoder) VALUES ('XR', '8000002', '1', 'Dr. Zenaida Cruz', '3E', "
        "'2026-11-20 09:00:00.000', '2002')"));
    // The filled ReturnedDate puts this loan on the returned list. It is the only one added there,
    // so the minimum of two below relies on the demo data for another.
    db->Execute(QStringLiteral(
        "INSERT INTO RADIOLOGY..tbRadioFilmLoans (RevenueID, RequestNum, ByFolder, BorrowedBy, Location, "
        "BorrowedDate, BorrowEncoder, ReturnedBy, ReturnedDate, ReturnEncoder) VALUES ('XR', '8200002', '0', "
        "'Dr. Andres Bautista', 'ER', '2026-11-02 09:00:00.000', '2003', 'Nurse Abad', "
        "'2026-11-03 10:00:00.000', '2009')"));
    struct LoanCase {
        const char *file;
        QStringList values;
        const char *title;
        const char *loans;   // the loans the list shows
        const char *orderBy; // their order
        const char *total;
    };
    // The two conditions split the section's loans by ReturnedDate, so no loan belongs to both
    // lists.
    const char *out = "l.RevenueID = 'XR' AND l.ReturnedDate IS NULL";
    const char *back = "l.RevenueID = 'XR' AND l.ReturnedDate IS NOT NULL";
    // The letter chooses the order, and orderBy states the column it must stand for: E the
    // borrowing date, for example, and H who returned the film. BorrowedFilms.rpt takes the letter
    // twice, ReturnedFilms.rpt once.
    const LoanCase cases[] = {
        {"BorrowedFilms.rpt",
         {"XR", "A", "A"},
         "Borrowed Films",
         out,
         "r.LastName, r.FirstName",
         "Films out: "},
        {"BorrowedFilms.rpt", {"XR", "D", "D"}, "Borrowed Films", out, "l.BorrowedBy", "Films out: "},
        {"BorrowedFilms.rpt", {"XR", "E", "E"}, "Borrowed Films", out, "l.BorrowedDate", "Films out: "},
        {"BorrowedFilms.rpt", {"XR", "F", "F"}, "Borrowed Films", out, "l.Location", "Films out: "},
        {"ReturnedFilms.rpt", {"XR", "H"}, "Returned Films", back, "l.ReturnedBy", "Films returned: "},
        {"ReturnedFilms.rpt", {"XR", "I"}, "Returned Films", back, "l.ReturnedDate", "Films returned: "},
        {"ReturnedFilms.rpt", {"XR", "J"}, "Returned Films", back, "l.ReturnEncoder", "Films returned: "},
    };
    for (const LoanCase &c : cases) {
        // Files repeat in the table, so the letter is added to tell the cases apart in a failure.
        SCOPED_TRACE(std::string(c.file) + " " + c.values[1].toStdString());
        platform::ReportEngine engine(db.get());
        auto report = openWith(engine, QString::fromLatin1(c.file), c.values);
        const QString text = censusText(*report);
        // The left join keeps a loan whose request is not on file. An inner join would drop it and
        // make the expected total too small.
        auto loans = db->Execute(
            QStringLiteral(
                "SELECT l.RequestNum FROM RADIOLOGY..tbRadioFilmLoans l LEFT JOIN "
                "RADIOLOGY..tbRadiologyRequests r ON r.RequestNum = l.RequestNum WHERE %1 ORDER BY %2")
                .arg(QLatin1String(c.loans), QLatin1String(c.orderBy)));
        QStringList expected;
        for (; !loans.Eof(); loans.MoveNext())
            expected << loans.Text(0);
        // A single loan would be in order whatever the report did.
        ASSERT_GE(expected.size(), 2);
        EXPECT_TRUE(text.contains(QLatin1String(c.title)));
        EXPECT_TRUE(text.contains(QLatin1String(c.total) + QString::number(expected.size())))
            << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1String("9000015"))) << "another section's loan";
        // Starting at -1 lets a number at position 0 pass. A missing number gives -1, which is
        // never greater than at, so it fails as well. Positions 120, 180, 150 fail at the third.
        qsizetype at = -1;
        for (const QString &num : expected) {
            const qsizetype next = text.indexOf(num + QLatin1Char(' '));
            EXPECT_GT(next, at) << num.toStdString() << "\n" << text.toStdString();
            at = next;
        }
    }
}

TEST_F(CensusFiles, TheListOfExamsShowsTheSectionsOfferedExams)
{
    // The fourth value decides whether withdrawn exams are listed: "0" keeps those with status A
    // or none, "1" takes the whole section.
    const struct {
        QStringList values;
        const char *where;
    } cases[] = {
        {{"MRI", "12 River Road", "MR", "0", "Quillmere Medical Center"},
         "OtherSectionID = 'MR' AND ISNULL(Status, 'A') = 'A'"},
        {{"MRI", "12 River Road", "MR", "1", "Quillmere Medical Center"}, "OtherSectionID = 'MR'"},
    };
    // An exam the section no longer offers.
    db->Execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, OtherSectionID, "
                               "Description, RateA, RateB, Status) VALUES ('MR009', 'MR', 'MRI Orbits', "
                               "9000.0, 9900.0, 'I')"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.values[3].toStdString());
        platform::ReportEngine engine(db.get());
        auto report = openWith(engine, QStringLiteral("ListExams.rpt"), c.values);
        const QString text = censusText(*report);
        // The leading space lets the clause follow both SELECT lists below directly.
        const QString where =
            QStringLiteral(" FROM BUILD_FILE..tbCoOtherRevenue WHERE ") + QLatin1String(c.where);
        const QString count = db->Execute(QStringLiteral("SELECT COUNT(*)") + where).Text(0);
        ASSERT_GT(count.toInt(), 0);
        EXPECT_TRUE(text.contains(QLatin1String("List of Examinations")));
        EXPECT_TRUE(text.contains(QLatin1String("Quillmere Medical Center")));
        EXPECT_TRUE(text.contains(QStringLiteral("Examinations: ") + count)) << text.toStdString();
        auto exam = db->Execute(QStringLiteral("SELECT Description, RateA") + where +
                                QStringLiteral(" ORDER BY OtherRevenueID"));
        EXPECT_TRUE(text.contains(exam.Text(0))) << exam.Text(0).toStdString();
        // Both sides are booleans, so the withdrawn exam must be absent with "0" and present with
        // "1".
        EXPECT_EQ(text.contains(QLatin1String("MRI Orbits")), c.values[3] == QLatin1String("1"));
    }
}

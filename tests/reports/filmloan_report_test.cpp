// The borrowed and returned films report options as a clerk uses them: the
// order chosen gives the report its sort code; View shows the report of the
// current section.
#include "viewer_fixture.h"

#include "common/reports.h"
#include "reports/frmborrowreport.h"
#include "reports/frmreport.h"

#include "support/report_text.h"

using common::Prog;

namespace {

// Drives the two film loan options windows and checks what reaches the report viewer. The fixture
// writes this one small template under both report names, stores a loan for each of two sections
// and sets XR as the current one. Its handler on the viewer copies what is shown into seen and
// closes the window, so a test clicks View and then examines seen. An empty seen means that no
// viewer opened.
const char *loanReport = R"(parameter Section text
parameter Sort text
parameter Again text
table tbRadioFilmLoans RADIOLOGY.dbo.tbRadioFilmLoans
query
  SELECT RequestNum, BorrowedBy FROM {tbRadioFilmLoans} WHERE RevenueID = {?Section} ORDER BY RequestNum
end
section details height=6
  field w=150 = {RequestNum} & " lent to " & {BorrowedBy}
)";

// Holds copies, because the viewer is already closed when the test makes its checks.
struct SeenLoans {
    QString caption, file, text;
    QStringList parameters;
};

class FilmLoanReportTest : public ViewerTest {
protected:
    FilmLoanReportTest()
    {
        Prog.CurrentRevenueID = QStringLiteral("XR");
        write(QStringLiteral("Reports/BorrowedFilms.rpt"), loanReport);
        write(QStringLiteral("Reports/ReturnedFilms.rpt"), loanReport);
        // The doubled quote is SQL's escape, so the name is stored as Dr. O'Neil. The CT loan is
        // there to be left out: it would appear if the section did not reach the query.
        exec("INSERT INTO RADIOLOGY..tbRadioFilmLoans (RevenueID, RequestNum, HospNum, BorrowedBy, Location, "
             "BorrowedDate) VALUES ('XR', 'XR-7', 'H1', 'Dr. O''Neil', '2W', '2026-12-10 09:00'), "
             "('CT', 'CT-3', 'H2', 'Dr. Cruz', 'OPD', '2026-12-10 10:00')");
        dialogs.OnShow<reports::frmReport>([this](reports::frmReport &w) {
            platform::Report &r = *w.crvReport->reportSource();
            SeenLoans s{w.Caption(), QFileInfo(r.FilePath()).fileName(), reporttext::ReportText(r), {}};
            // Parameters without a value are skipped. The template declares three, so a window
            // that fills only two is recorded with two entries.
            for (int i = 1; i <= r.ParameterFieldCount(); ++i)
                if (r.ParameterFields(i).HasCurrentValue())
                    s.parameters << r.ParameterFields(i).Value().toString();
            seen.push_back(s);
            ui::Click(w.cmdClose);
        });
    }
    // Emptied before each View in the order test, so a size of 1 proves that this click opened
    // exactly one viewer.
    std::vector<SeenLoans> seen;
};

} // namespace

TEST_F(FilmLoanReportTest, EachOrderGivesItsSortCodeToTheSectionsReport)
{
    struct Case {
        reports::frmFilmLoanReport *window;
        const char *title, *heading, *file, *caption;
        QStringList orders;
        bool codeTwice;
    };
    // The position of an order decides its code, so the lists must follow the windows' option
    // buttons: seven orders give A to G for borrowed films, ten give A to J for returned ones.
    const Case cases[] = {
        {&reports::frmBorrowReport::Default(),
         "Borrowed Films Report Options",
         "Borrowed Films",
         "BorrowedFilms.rpt",
         "Borrowed Films Report",
         {"Patient Name", "Examination", "Result Date", "Borrower", "Date Borrowed", "Location", "Encoder"},
         true},
        {&reports::frmReturnReport::Default(),
         "Returned Films Report Options",
         "Returned Films Report",
         "ReturnedFilms.rpt",
         "Returned Films Report",
         {"Patient Name", "Examination", "Result Date", "Borrower", "Date Borrowed", "Location",
          "Encoder (Borrow)", "Returned by", "Date Returned", "Encoder (Return)"},
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        reports::frmFilmLoanReport &w = *c.window;
        w.Show();
        ui::Activate(w);
        EXPECT_EQ(w.Caption(), c.title);
        EXPECT_EQ(w.Label6->Caption(), c.heading);
        EXPECT_EQ(w.Frame1->Caption(), "Arrange report according to:");
        // Stops the test if the numbers differ, since the loop below uses the same index for the
        // buttons and the orders.
        ASSERT_EQ(w.optSort.Count(), c.orders.size());
        // As it opens: by patient name.
        seen.clear();
        ui::Click(w.cmdView);
        ASSERT_EQ(seen.size(), 1u);
        // No option has been clicked yet, so this shows that the first order is preselected. The
        // borrowed films report gets the code a second time, in the template's third parameter.
        EXPECT_EQ(seen[0].parameters, c.codeTwice ? QStringList({"XR", "A", "A"}) : QStringList({"XR", "A"}));
        for (int i = 0; i < c.orders.size(); ++i) {
            SCOPED_TRACE(c.orders.at(i).toStdString());
            EXPECT_EQ(w.optSort(i)->Caption(), c.orders.at(i));
            seen.clear();
            ui::Click(w.optSort(i));
            ui::Click(w.cmdView);
            ASSERT_EQ(seen.size(), 1u);
            // Index 0 gives "A" and index 3 gives "D", the code for Borrower.
            const QString code(QChar(u'A' + i));
            EXPECT_EQ(seen[0].file, c.file);
            EXPECT_EQ(seen[0].caption, c.caption);
            EXPECT_EQ(seen[0].parameters,
                      c.codeTwice ? QStringList({"XR", code, code}) : QStringList({"XR", code}));
            // The current section's loans only.
            EXPECT_TRUE(seen[0].text.contains("XR-7 lent to Dr. O'Neil"));
            EXPECT_FALSE(seen[0].text.contains("CT-3"));
            EXPECT_EQ(w.MousePointer(), platform::vbDefault);
        }
        ui::Click(w.cmdClose);
        EXPECT_FALSE(w.IsLoaded());
    }
}

TEST_F(FilmLoanReportTest, AReportMissingFromTheStandardFolderIsToldAndNothingOpens)
{
    // The fixture's constructor wrote this file, so it has to be removed before View is clicked.
    QFile::remove(program.filePath(QStringLiteral("Reports/ReturnedFilms.rpt")));
    write(QStringLiteral("Reports/customised/ReturnedFilms.rpt"), loanReport); // does not count
    const QString path = platform::ProgramFolder() + QStringLiteral("\\Reports\\ReturnedFilms.rpt");
    // The expected message is registered before the click that brings it up, and its path is
    // written with backslashes.
    dialogs.Answer(QStringLiteral("The file ") + path +
                   QStringLiteral(" does not exists. Please inform Technical Support."));
    reports::frmReturnReport &w = ui::Open<reports::frmReturnReport>();
    ui::Click(w.cmdView);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(dialogs.Messages().back().title, common::VersionedTitle());
    EXPECT_EQ(dialogs.Messages().back().icon, platform::MsgIcon::Critical);
    EXPECT_EQ(w.MousePointer(), platform::vbDefault);
    // The options window must outlive the failure, so the clerk can go on from it.
    EXPECT_TRUE(w.IsLoaded());
}

TEST_F(FilmLoanReportTest, AReportThatCannotBeLaidOutIsToldAndTheOptionsStay)
{
    // Overwrites the fixture's report with one that exists but queries a table that does not. The
    // failure thus comes from running the report and not from a missing file, and brings a
    // different message.
    write(QStringLiteral("Reports/BorrowedFilms.rpt"), R"(query
  SELECT Nothing FROM RADIOLOGY..tbNoSuchTable
end
section details height=5
  field w=50 = {Nothing}
)");
    dialogs.Answer(QStringLiteral("The Borrowed Films Report could not be shown."));
    reports::frmBorrowReport &w = ui::Open<reports::frmBorrowReport>();
    ui::Click(w.cmdView);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_EQ(w.MousePointer(), platform::vbDefault);
}

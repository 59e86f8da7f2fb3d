// The formatted result prints the result of the request it is asked for in
// that request's own section, on either server: each section numbers its
// requests, so X-ray and CT may both hold request 8996001, each with its own
// patient, result, radiologist and earlier texts.
//
//   section  patient             exam            result (version 1)       read by
//   XR       DIMAANO, Lorna      Chest PA        "Lungs clear." ("Lungs   Maria Santos
//                                                 hazy.")
//   CT       VILLAROSA, Corazon  CT Brain Plain  "No bleed." ("Small      Antonio Reyes
//                                                 bleed.")
#include "support/demo_on_server.h"
#include "support/report_text.h"

#include "platform/report/report.h"

#include <QRegularExpression>

namespace {

// One row of the table above, holding both what SetUp stores and what the test expects in print.
// The rows of Sections fill these fields by position, so a new field has to go into the same place
// in both.
struct Section {
    // The doctor code is stored with the result, while the radiologist's name is only expected in
    // print: SetUp never inserts it, so the report has to find it from the code.
    const char *revenue, *requests, *results, *history, *patient, *first, *exam, *text, *earlier, *doctor,
        *radiologist;
};

// The two rows share no patient, exam, result text or radiologist, and no text contains another
// ("No bleed." is not part of "Small bleed."). The counts and the checks for absent words depend
// on that.
const Section Sections[] = {
    {"XR", "tbXRRequest", "tbXRResult", "tbXrResultHistory", "DIMAANO", "Lorna", "Chest PA", "Lungs clear.",
     "Lungs hazy.", "D001", "Maria Santos, M.D."},
    {"CT", "tbCTRequest", "tbCTResult", "tbCTResultHistory", "VILLAROSA", "Corazon", "CT Brain Plain",
     "No bleed.", "Small bleed.", "D002", "Antonio Reyes, M.D."},
};

class FormattedResultSections : public ::testing::TestWithParam<Server> {
protected:
    // Both sections are filled before anything is printed, under the same request number, so a
    // report that looked up 8996001 without its section would find two patients.
    void SetUp() override
    {
        db = place.open(GetParam());
        for (const Section &s : Sections) {
            const QString table = QLatin1String(s.requests), revenue = QLatin1String(s.revenue);
            db->Execute(
                QStringLiteral("INSERT INTO RADIOLOGY..%1 (RequestNum, RevenueID, RefNum, HospNum, IdNum, "
                               "Code, Description, TransDate, LastName, FirstName, Sex, Quantity, Amount, "
                               "UserID, swfin) VALUES ('8996001', '%2', 'S0SEC%2', 'H0SEC%2', "
                               "'0SEC%2OPD', '%2900', '%3', '2026-12-01 09:00:00', '%4', '%5', 'F', 1, "
                               "500, '2001', 'X')")
                    .arg(table, revenue, QLatin1String(s.exam), QLatin1String(s.patient),
                         QLatin1String(s.first)));
            // The result is stored as RTF but expected in print as plain words. This row holds the
            // current text; the earlier one goes only into the history row below, as version 1.
            db->Execute(
                QStringLiteral("INSERT INTO RADIOLOGY..%1 (RequestNum, RevenueID, HospNum, Idnum, ItemCode, "
                               "Interpretation, ResultDate, VerifyDate, VerifyByID, RadCode, UserID, "
                               "isReleased) VALUES ('8996001', '%2', 'H0SEC%2', '0SEC%2OPD', '%2900', "
                               "'{\\rtf1\\ansi %3\\par}', '2026-12-01 10:00:00', "
                               "'2026-12-01 10:30:00', '%4', '%4', '4001', '0')")
                    .arg(QLatin1String(s.results), revenue, QLatin1String(s.text), QLatin1String(s.doctor)));
            db->Execute(
                QStringLiteral("INSERT INTO RADIOLOGY..%1 (RequestNum, RevenueID, HospNum, Idnum, ItemCode, "
                               "Version, Interpretation, Reason, RadCode, EditedBy, EditDate) VALUES "
                               "('8996001', '%2', 'H0SEC%2', '0SEC%2OPD', '%2900', 1, "
                               "'{\\rtf1\\ansi %3\\par}', 'Typing', '%4', '%4', '2026-12-01 10:15:00')")
                    .arg(QLatin1String(s.history), revenue, QLatin1String(s.earlier),
                         QLatin1String(s.doctor)));
        }
    }

    // The formatted result as the result window prints it (its request
    // number, its section and the version open), in words.
    QString print(const Section &s, const QString &version)
    {
        platform::ReportEngine engine(db.get());
        auto report =
            engine.OpenReport(QStringLiteral(RAD_SOURCE_DIR "/runtime/Reports/RadioResult_Formatted.rpt"));
        // In the order of the report's parameters. An empty version asks for the current result
        // and "1" for the history row. The eighth value must match the IdNum stored by SetUp, for
        // example 0SECCTOPD for CT.
        const QStringList values{"8996001",
                                 QLatin1String(s.revenue),
                                 version,
                                 "",
                                 "Quillmere Medical Center",
                                 "12 River Road",
                                 "MLS",
                                 QStringLiteral("0SEC%1OPD").arg(s.revenue),
                                 ""};
        // The report numbers its parameters from 1, so values[0] goes to parameter 1.
        for (int p = 0; p < values.size(); ++p)
            report->ParameterFields(p + 1).SetCurrentValue(values[p]);
        // Runs of spaces and tabs become one space, so the expected phrases match however wide the
        // columns are. Line breaks stay.
        return reporttext::ReportText(*report).replace(QRegularExpression(QStringLiteral("[ \\t]+")), " ");
    }

    // Declared before db, so that on destruction the fixture lets go of its connection before the
    // place that opened it.
    DemoOnServer place;
    std::shared_ptr<platform::Connection> db;
};

TEST_P(FormattedResultSections, TheResultIsTheRequestsOwnSections)
{
    for (const Section &s : Sections)
        for (const char *version : {"", "1"}) {
            SCOPED_TRACE(std::string(s.revenue) + " version '" + version + "'");
            // Found by address, so s must stay a reference into Sections: a copy would never equal
            // &Sections[0], and XR would then be compared with itself.
            const Section &other = &s == &Sections[0] ? Sections[1] : Sections[0];
            const QString text = print(s, QLatin1String(version));
            const QString own = QLatin1String(*version ? s.earlier : s.text);
            // Counted rather than just looked for, because a join that matched both sections' rows
            // could print the right text twice.
            EXPECT_EQ(text.count(own), 1) << text.toStdString();
            EXPECT_EQ(text.count(QStringLiteral("Examination: ") + QLatin1String(s.exam)), 1)
                << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("%1, %2").arg(s.patient, s.first)))
                << text.toStdString();
            EXPECT_EQ(text.count(QLatin1String(s.radiologist)), 1) << text.toStdString();
            for (const char *word : {other.patient, other.exam, other.text, other.earlier, other.radiologist})
                EXPECT_FALSE(text.contains(QLatin1String(word))) << word << "\n" << text.toStdString();
        }
}

INSTANTIATE_TEST_SUITE_P(Servers, FormattedResultSections, EitherServer(), ServerName);

} // namespace

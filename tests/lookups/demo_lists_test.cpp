// Every pick list and search list has rows to show in the demo department,
// in every section, so a new user can try each of them.

#include "common/session.h"
#include "common/state.h"
#include "components/galvet.h"
#include "lookups/codesearch_component.h"
#include "lookups/lookup_pattern.h"
#include "server/connection/embedded_connection.h"

#include "support/demo_suite.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The section codes that ListsOfEverySection goes through; a code added here needs demo rows in
// every list checked there.
const QStringList Sections = {"XR", "CT", "US", "MR", "MM", "OB", "NU"};

// Runs the statements behind the lists directly and counts their rows, without opening a window.
class DemoListsTest : public DemoSuite {
protected:
    // A statement that does not open counts as 0 rows, so it fails the caller's comparison like an
    // empty list.
    static long rows(const QString &sql)
    {
        platform::Recordset rs = common::Open(sql);
        const long n = rs.IsOpen() ? rs.RecordCount() : 0;
        rs.Close();
        return n;
    }
    // First column of the first row as text, or an empty text when nothing was opened or found.
    // Eof is asked only of an open recordset.
    static QString first(const QString &sql)
    {
        platform::Recordset rs = common::Open(sql);
        const QString v = rs.IsOpen() && !rs.Eof() ? platform::valueText(rs.Value(0)) : QString();
        rs.Close();
        return v;
    }
    // A patient list statement of the radiology search: current-only,
    // search type and text put in.
    static QString patientList(QString query, const QString &current, const QString &type,
                               const QString &text)
    {
        // Works on its own copy of the query. The typed text goes in last, so a #1 or #2 inside it
        // is not replaced.
        return query.replace("#1", current).replace("#2", type).replace("#3", text);
    }

    static QTemporaryDir *dir;
    static std::shared_ptr<server::EmbeddedConnection> db;
};

TEST_F(DemoListsTest, DoctorAndStaffLists)
{
    using lookups::ProcCall;
    struct Case {
        const char *name, *procedure, *mode;
    };
    // The mode chooses the kind of person: the same radiologist procedure serves five of these
    // lists. The empty search text sets no limit by name.
    for (const Case &c : {Case{"doctors", "radiology..spRadio_SearchRadiologists", "0"},
                          Case{"resident doctors", "radiology..spRadio_SearchRadiologists", "5"},
                          Case{"cardiologists", "radiology..spRadio_SearchRadiologists", "7"},
                          Case{"vascular doctors", "radiology..spRadio_SearchRadiologists", "10"},
                          Case{"radiologist filter", "radiology..spRadio_SearchRadiologists", "3"},
                          Case{"nuclear-medicine doctors", "RADIOLOGY..spRadio_SearchNucMed", "0"},
                          Case{"nuclear-medicine technologists", "RADIOLOGY..spRadio_SearchNucMed", "9"},
                          Case{"residents", "RADIOLOGY..spRadio_SearchResidentDoctor", "0"},
                          Case{"sonologists", "RADIOLOGY..spRadio_SearchSonologists", "0"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_GT(rows(ProcCall(c.procedure, {c.mode, ""})), 0);
    }
    // Asks for at least two rows, so that there is something to choose between.
    EXPECT_GT(rows("Radiology..spRadio_SelectRadTech ''"), 1); // radiographers
    Sollen::clsCodeSearch codeSearch;
    // Goes through the component instead of a bare statement: D001 must name one doctor, as no
    // pick list is scripted.
    EXPECT_TRUE(codeSearch.SearchListing("D001", 1)); // the code search's doctor list
}

TEST_F(DemoListsTest, PatientLists)
{
    // The patient pick list's categories: walk-in, out-patients current and
    // all, admissions current and all; the in-patient list's two.
    for (const char *category : {"1", "3", "4", "5", "6"}) {
        // Searches by last name, field 3, with the text S. More than one match is required in each
        // category, so the pick list has a real choice.
        SCOPED_TRACE(category);
        EXPECT_GT(rows(lookups::ProcCall("RADIOLOGY..Radio_CashAssessmentInfo_withlastnamesearching",
                                         {category, "3", "S"})),
                  1);
    }
    for (const char *type : {"I", "O"}) {
        SCOPED_TRACE(type);
        EXPECT_GT(
            rows(lookups::ProcCall("Radiology.dbo.Radio_SearchPreviousPatient", {"XR", type, "1", ""}, ", ")),
            0);
    }
    EXPECT_GT(rows("RADIOLOGY..spGlobal_RegisteredOPD '1','0', ''"), 1);
    // These classes supply only the query text with its markers; patientList puts in the values
    // before it is run.
    Galvet::clsOutpatientSearch outpatients;
    Galvet::clsInpatientSearch inpatients;
    EXPECT_GT(rows(patientList(outpatients.SearchQuery(), "1", "0", "S")), 1);
    EXPECT_GT(rows(patientList(inpatients.SearchQuery(), "1", "0", "S")), 1);
    // Discounts of a charge line and a patient's particulars.
    EXPECT_EQ(first("RADIOLOGY..spRadio_GetDiscountType 'H000003',''"), "QF");
    EXPECT_GT(rows("RADIOLOGY..spRadio_GetDiscount 'XR','XR001','SM','', '0'"), 0);
    // H000003 is also the patient whose discount type is checked above, so this demo row must stay
    // in place.
    EXPECT_GT(rows("RADIOLOGY..spRadio_PatientInfo 'H000003','','',''"), 0);
}

TEST_F(DemoListsTest, ListsOfEverySection)
{
    // Both objects serve all sections. Only their section property changes from round to round.
    Galvet::clsInterpretation interpretations;
    Galvet::clsFileNumSearch fileNumbers;
    for (const QString &s : Sections) {
        SCOPED_TRACE(s.toStdString());
        using lookups::ProcCall;
        EXPECT_GT(rows(ProcCall("radiology..spRadio_SearchRevenueCodes", {s, "0", ""})), 0);
        EXPECT_GT(rows(ProcCall("radiology..spRadio_SearchRevenueCodes_AllSecs", {s, "0", "", "1001"})), 0);
        // The request lists must offer at least two entries in every section, while the code and
        // SOP lists need only one.
        EXPECT_GT(rows(ProcCall("RADIOLOGY..spRadio_SearchRequest", {"1", s, ""})), 1);
        EXPECT_GT(rows(ProcCall("RADIOLOGY..spRadio_SearchRequestCancel_New", {"1", s, ""})), 1);
        EXPECT_GT(rows(ProcCall("RADIOLOGY..spRadio_RequestMaster_New", {s, "", "", "0", ""})), 1);
        EXPECT_GT(rows(ProcCall("RADIOLOGY..spRadio_LoadSOP", {s, "", "1"}, ", ")), 0);
        // Set before SearchQuery() is called, so the query is built for this section. The ##
        // marker is then replaced by an empty text, which lists everything.
        interpretations.SectionID = s;
        EXPECT_GT(rows(lookups::InsertSearchText(interpretations.SearchQuery(), "##", "")), 0);
        // This search takes its section through RevenueID, and its query has the three numbered
        // markers.
        fileNumbers.RevenueID = s;
        EXPECT_GT(rows(patientList(fileNumbers.SearchQuery(), "1", "0", "")), 0);
        // The item code is read from the section's own listing, so no exam code has to be fixed
        // here. A section with no listed item would pass an empty code.
        EXPECT_GT(rows(ProcCall("RADIOLOGY..spRadio_LoadExamEntry",
                                {s, first(QString("SELECT ItemID FROM RADIOLOGY..tbBillExamListing WHERE "
                                                  "RevenueID = %1")
                                              .arg(platform::SqlLiteral(s)))})),
                  0);
    }
    // Sections and employees are not listed by section, so one check outside the loop is enough.
    Galvet::clsRadioSection sections;
    Galvet::clsRadioEmployee employees;
    EXPECT_GT(rows(lookups::InsertSearchText(sections.SearchQuery(), "##", "")), 1);
    EXPECT_GT(rows(lookups::InsertSearchText(employees.SearchQuery(), "##", "")), 1);
}

TEST_F(DemoListsTest, PreviousResultsAndBatchesOfAPatient)
{
    // The join picks a patient who has both a request and a result, without which the list of
    // previous results could be empty. The ORDER BY makes the choice the same on each run.
    const QString patient =
        first("SELECT TOP 1 r.HospNum FROM RADIOLOGY..tbXRRequest r JOIN "
              "RADIOLOGY..tbXRResult s ON s.RequestNum = r.RequestNum ORDER BY r.HospNum");
    // Stops here when the demo data has no such patient, since the next statement would then
    // search for an empty number.
    ASSERT_FALSE(patient.isEmpty());
    EXPECT_GT(rows(lookups::ProcCall("Radiology..spRadio_ListPreviousResults", {"XR", patient})), 0);
    // Any request will do for the batch list, so this one need not have a result.
    const QString request = first("SELECT TOP 1 RequestNum FROM RADIOLOGY..tbXRRequest ORDER BY RequestNum");
    EXPECT_GT(rows(lookups::ProcCall("RADIOLOGY..spRadio_GetPatientExamsbyBatch", {request, "XR"})), 0);
}

} // namespace

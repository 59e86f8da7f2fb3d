/*
 * Checks the two inquiries that chain one picker window to the next, and two counting queries run
 * on an embedded server. Each inquiry first asks the request master for a patient and hands that
 * patient to a list picker, whose answer becomes the result. The pickers are process-wide hooks,
 * so the tests install lambdas that record what they were given in the fixture's counters and
 * strings. The query tests insert a few rows and read one total back.
 */
#include "fixture.h"

#include "common/pickers.h"

using common::Prog;
using common::RequestMasterChoice;

namespace {

class PickersTest : public SharedUiTest {
protected:
    // The installed lambdas hold a pointer to this fixture, so all three hooks must be emptied
    // before it goes away.
    ~PickersTest() override
    {
        common::SetRequestMasterPicker({});
        common::SetResultsFilePicker({});
        common::SetRequestFilePicker({});
    }
    // The picker chooses `patient` (or nothing) and records what it was given.
    void pickerChooses(std::optional<RequestMasterChoice> patient)
    {
        // The choice is captured by copy because the lambda runs after this method has returned.
        common::SetRequestMasterPicker([=, this](QString *criteria, const QString &) {
            ++masterShown;
            givenCriteria = criteria ? *criteria : QStringLiteral("<none>");
            // Closing the window without a patient is played by a default-constructed choice.
            return patient.value_or(RequestMasterChoice{});
        });
    }
    int masterShown = 0, listShown = 0;
    QString givenCriteria, listedFor;
};

const RequestMasterChoice santos{true, "H100", "SANTOS, MARIA L", "D001"};

} // namespace

TEST_F(PickersTest, ResultInquiryChainsThePatientAndTheResult)
{
    common::SetResultsFilePicker([this](const QString &hospNum, const QString &name, const QString &radCode,
                                        const QString &) -> std::optional<QString> {
        ++listShown;
        listedFor = hospNum + "|" + name + "|" + radCode;
        return QStringLiteral("R-77");
    });
    pickerChooses(santos);
    QString criteria = "SANTOS";
    EXPECT_EQ(ModFunc::ShowResultInquiry(criteria), "R-77");
    EXPECT_EQ(givenCriteria, "SANTOS");
    EXPECT_EQ(listedFor, "H100|SANTOS, MARIA L|D001");

    pickerChooses(std::nullopt); // cancelled: the list never opens
    EXPECT_EQ(ModFunc::ShowResultInquiry(criteria), "");
    EXPECT_EQ(listShown, 1);
}

TEST_F(PickersTest, RequestInquiryAnswersEmptyWhenEitherWindowCloses)
{
    std::optional<QString> choice = QStringLiteral("XR-9");
    common::SetRequestFilePicker([&](const QString &hospNum, const QString &) {
        ++listShown;
        listedFor = hospNum;
        return choice;
    });
    pickerChooses(santos);
    EXPECT_EQ(ModFunc::ShowRequestInquiry(), "XR-9");
    EXPECT_EQ(givenCriteria, "<none>");
    EXPECT_EQ(listedFor, "H100");

    choice.reset();
    EXPECT_EQ(ModFunc::ShowRequestInquiry(), "");
    pickerChooses(std::nullopt);
    EXPECT_EQ(ModFunc::ShowRequestInquiry(), "");
    // The list opened for "XR-9" and again for the emptied choice; the third inquiry ended at the
    // master, so the count stays at 2.
    EXPECT_EQ(listShown, 2);

    common::SetRequestFilePicker({}); // not built yet: nothing opens
    EXPECT_EQ(ModFunc::ShowRequestInquiry(), "");
    // Three inquiries reached the master. The fourth did not, because without a list picker the
    // inquiry returns before asking for a patient.
    EXPECT_EQ(masterShown, 3);
}

TEST_F(PickersTest, PendingRequestsFollowTheSectionUnlessUnified)
{
    exec("INSERT INTO RADIOLOGY..tbRadiologyRevenues (RevenueID, Active) VALUES ('XR', '1'), ('CT', '1')");
    exec("INSERT INTO STATION..tbNurseCommunicationFile (ReferenceNum, Revenueid, RecordStatus) VALUES "
         "('N1', 'XR', ''), ('N2', 'XR', NULL), ('N3', 'CT', ''), ('N4', 'XR', 'X')");
    auto pending = [this] { return db->Execute(StoredProcs::PendingRequestsSql()).Text("TotalPending"); };
    Prog.CurrentRevenueID = "XR";
    // N1 and N2 count, since an empty and a NULL RecordStatus both mean pending; N4 with 'X' does
    // not.
    EXPECT_EQ(pending(), "2");
    Prog.CurrentRevenueID = "CT";
    EXPECT_EQ(pending(), "1");
    Prog.SetupUnifiedSections = true;
    // Unified sections drop the section condition: N1, N2 and N3 make 3.
    EXPECT_EQ(pending(), "3");
    Prog.CurrentRevenueID = "O'X"; // quoted, never breaks the statement
    Prog.SetupUnifiedSections = false;
    EXPECT_EQ(pending(), "0");
}

TEST_F(PickersTest, PackageRequestsCountUnprintedOnesOncePerReference)
{
    exec("INSERT INTO RADIOLOGY..tbRadiologyRevenues (RevenueID, Active) VALUES ('XR', '1'), ('P4', '0')");
    exec("INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum) VALUES ('100OPD', 'H1')");
    exec("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum) VALUES ('5001', 'H2')");
    exec(
        "INSERT INTO STATION..tbNurseLogbook (ReferenceNum, Idnum, Revenueid, Packageid, RequestPrintDate) "
        "VALUES "
        "('R1', '100OPD', 'XR', 'PK1', NULL), ('R1', '100OPD', 'XR', 'PK1', NULL)," // one reference, two rows
        "('R2', '5001', 'XR', 'PK2', NULL),"                                        // an admission
        "('R3', '5001', 'XR', 'PK2', '2026-12-01'),"                                // printed
        "('R4', '5001', 'XR', '', NULL), ('R5', '5001', 'XR', NULL, NULL),"         // no package
        "('R6', '5001', 'P4', 'PK3', NULL)");                                       // inactive section
    const QString sql = StoredProcs::PackageRequestsSql();
    // Building the statement also leaves its text in the shared program state.
    EXPECT_EQ(Prog.SqlText, sql);
    // R1 counts once despite its two rows and R2 adds one, which makes 2.
    EXPECT_EQ(db->Execute(sql).Text("TotalRequests"), "2");
}

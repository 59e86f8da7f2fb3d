// The server's side of the package and prepaid lists, the change of a slip's
// requesting doctor, the admitted patients' ER charges and the charge-slip
// numbers entered by hand, on the demo department, with the statements the
// windows send.
#include "procs_fixture.h"

#include "unitrequests/statements.h"

using procstest::allText;
namespace usql = unitrequests::sql;

namespace {

// Runs the statement builders against the demo department's own slips and patients, so the
// expected texts are that department's data. Within a test the steps build on each other: a later
// expectation counts on the writes made before it.
class UnitSmallProcs : public procstest::DemoProcs {
protected:
};

TEST_F(UnitSmallProcs, PendingListsAndTheirRecognizedMarks)
{
    // Takes slip, exam and status by position, giving texts such as "PKG5001 XR001 Pending". The
    // list's order is kept, so a changed column place or sort order in the answer fails the test.
    auto list = [&](const QString &statement) {
        QStringList out;
        for (platform::Recordset rs = db->Execute(statement); !rs.Eof(); rs.MoveNext())
            out << rs.Text(7) + ' ' + rs.Text(5) + ' ' + rs.Text(8);
        return out;
    };
    EXPECT_EQ(list(usql::PackageRequests("XR")),
              (QStringList{"PKG5001 XR001 Pending", "PKG5001 XR004 Pending", "PKG5002 XR002 Processed"}));
    EXPECT_EQ(list(usql::PrepaidRequests("XR")),
              (QStringList{"PP7001 XR001 Pending", "PP7001 XR004 Pending", "PP7002 XR002 Pending"}));

    // One call covers the whole slip: PKG5001 and PP7001 have two exams each, and both lines leave
    // the pending lists.
    exec(usql::RecognizePackageSlip("PKG5001", "2001", "XR"));
    exec(usql::RecognizePrepaidSlip("PP7001", "XR"));
    EXPECT_EQ(list(usql::PackageRequests("XR")), QStringList{"PKG5002 XR002 Processed"});
    EXPECT_EQ(list(usql::PrepaidRequests("XR")), QStringList{"PP7002 XR002 Pending"});
    // Both exams of the slip get the user and the print date in the logbook, hence 2.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM STATION..tbNurseLogbook WHERE ReferenceNum = 'PKG5001' AND "
                   "RequestPrintedBy = '2001' AND RequestPrintDate IS NOT NULL"),
              "2");
    // Another section's slip of that number is not touched.
    exec(usql::RecognizePrepaidSlip("PP7004", "XR"));
    // The call for section XR raises no error for this slip; it just leaves the mark at 0.
    EXPECT_EQ(rows("SELECT PrintStatus FROM PREPAID..tbPrepaidCharges WHERE ChargeSlip = 'PP7004'"), "0");

    EXPECT_EQ(rows(usql::PackageNameOfSlip("PKG5002")), "Pre-employment");
    EXPECT_EQ(rows(usql::RequestingDoctorOfSlip("OR100201", "1")), "Garcia, Elena");
}

TEST_F(UnitSmallProcs, ASlipsDoctorIsFoundAndChangedInItsSectionOnly)
{
    // The slip holds two requests, as the two rows read further down show, yet it is found as a
    // single line of patient, date and doctor.
    EXPECT_EQ(rows(usql::FindSlipForDoctorChange("OR100201", "XR")),
              "O'Brien, Carlos Sy|12/11/2026|Garcia, Elena Ramos");
    // Looking up a slip under the wrong section answers no row, whereas changing its doctor there
    // is refused with an error.
    EXPECT_EQ(rows(usql::FindSlipForDoctorChange("OR100201", "CT")), "");
    EXPECT_EQ(rows(usql::FindSlipForDoctorChange("OR100201", "ZZ")), "");

    // With a doctor's code the name sent along is dropped: both requests of the slip get D005 and
    // a NULL name, shown here as "-".
    exec(usql::ChangeRequestingDoctor("OR100201", "XR", "D005", "ignored"));
    EXPECT_EQ(
        rows("SELECT RequestDoctorCode, ISNULL(RequestDoctorName, '-') FROM RADIOLOGY..tbXRRequest WHERE "
             "RefNum = 'OR100201' ORDER BY RequestNum"),
        "D005|-;D005|-");
    // Code "0" goes with a doctor known by name alone, so here the typed name is stored and shown.
    exec(usql::ChangeRequestingDoctor("OR100201", "XR", "0", "O'Hara, Liam"));
    EXPECT_EQ(rows(usql::FindSlipForDoctorChange("OR100201", "XR")),
              "O'Brien, Carlos Sy|12/11/2026|O'Hara, Liam");

    EXPECT_EQ(refusal(usql::ChangeRequestingDoctor("OR100201", "XR", "D999", "")),
              "There is no doctor D999.");
    EXPECT_EQ(refusal(usql::ChangeRequestingDoctor("OR100201", "XR", "0", " ")),
              "A doctor without a code needs a name.");
    EXPECT_EQ(refusal(usql::ChangeRequestingDoctor("OR100201", "CT", "D004", "")),
              "The number OR100201 is not on record in section CT.");
    // None of the three refused changes left a trace: both requests still carry the "0" set above.
    EXPECT_EQ(rows("SELECT DISTINCT RequestDoctorCode FROM RADIOLOGY..tbXRRequest WHERE RefNum = 'OR100201'"),
              "0");
}

TEST_F(UnitSmallProcs, AdmittedERChargesBySectionDateAndName)
{
    // Wide enough to take in the demo's charges whatever day it was built on.
    const QString from = "1/1/2000", to = "12/31/2099";
    auto items = [&](const QString &criteria, const QString &start, const QString &end,
                     const QString &section) {
        QStringList out;
        for (platform::Recordset rs = db->Execute(usql::AdmittedERCharges(criteria, start, end, section));
             !rs.Eof(); rs.MoveNext())
            out << rs.Text("Itemdesc") + '|' + rs.Text("Admission #") + '|' + rs.Text("ERNum") + '|' +
                       rs.Text("DRName") + '|' + rs.Text("Stat");
        // Sorted here, so the expectations do not depend on the order the server answers in.
        out.sort();
        return out;
    };
    EXPECT_EQ(items("", from, to, ""),
              (QStringList{"CT Brain Plain|100007|ER100007|Castillo, Ana|N",
                           "Chest PA|100007|ER100007|Castillo, Ana|Y",
                           "Whole Abdomen Ultrasound|100007|ER100007|Castillo, Ana|N"}));
    EXPECT_EQ(items("", from, to, "CT"), QStringList{"CT Brain Plain|100007|ER100007|Castillo, Ana|N"});
    // The name is looked up instead of written out, then sent with a blank before it and a comma
    // behind it, as a search with no first name. Of the patient's three charges one is of section
    // XR.
    const QString lastName =
        rows("SELECT m.LastName FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbMaster m ON m.HospNum = "
             "p.HospNum WHERE p.IDNum = '100007'");
    EXPECT_EQ(items(" " + lastName + ", ", from, to, "XR").size(), 1);
    EXPECT_TRUE(items("Zz'Nobody", from, to, "").isEmpty());
    EXPECT_TRUE(items("", "1/1/2000", "1/2/2000", "").isEmpty());
    // A start that is not a date is an error naming the procedure, not an empty list.
    EXPECT_EQ(refusal(usql::AdmittedERCharges("", "not a day", to, "")),
              "Radiology..Radio_CheckAdmittedER: 'not a day' is not a date.");
}

TEST_F(UnitSmallProcs, AnEnteredSlipNumberIsKeptOnceWhoeverStoresIt)
{
    const QString used = "Chargeslip number already used.";
    // The blanks around the number are cut off before it is stored, as the next line shows.
    exec(usql::StoreChargeSlip("XR", " N5001 ", "2001"));
    EXPECT_EQ(rows(usql::UsedChargeSlips()), "N5001");
    // Neither another section and employee nor small letters make the number free again. OR100201
    // is refused too, although it was not entered by hand, because a request already uses it.
    EXPECT_EQ(refusal(usql::StoreChargeSlip("CT", "N5001", "1001")), used);
    EXPECT_EQ(refusal(usql::StoreChargeSlip("CT", "n5001", "1001")), used);
    EXPECT_EQ(refusal(usql::StoreChargeSlip("CT", "OR100201", "1001")), used); // a request's
    EXPECT_EQ(refusal(usql::StoreChargeSlip("CT", "  ", "1001")), "Cannot save a blank chargelip number.");

    // Another workstation finds it stored too.
    auto other = place_.connect();
    try {
        other->Execute(usql::StoreChargeSlip("US", "N5001", "3001"));
        // Without this line a second store that went through would skip the catch block and the
        // test would pass.
        ADD_FAILURE() << "stored twice";
    } catch (const platform::DbError &e) {
        EXPECT_EQ(e.Description(), used);
    }
    other->Execute(usql::StoreChargeSlip("US", "N5002", "3001"));
    // Two rows remain: the refused attempts stored nothing, and the row written over the other
    // connection is visible from this one.
    EXPECT_EQ(
        rows("SELECT RefNum, RevenueID, EmployeeID FROM RADIOLOGY..tbRadioChargeSlipEntry ORDER BY RefNum"),
        "N5001|XR|2001;N5002|US|3001");
}

} // namespace

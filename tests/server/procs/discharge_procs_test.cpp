// The server's side of the discharge notices and their clearance, the
// laboratory's pending check and the ledger's patient header, on the demo
// department, with the statements the windows send.
#include "procs_fixture.h"

#include "cashier/statements.h"
#include "platform/vb/vb.h"

using procstest::allText;
namespace csql = cashier::sql;

namespace {

// Runs the statement builders in cashier::sql against the demo database and checks the rows,
// stored values and refusal texts that come back. The notices helper turns a section's list into
// short strings, and clearance reads the stored row straight from the table, so a write is checked
// apart from the procedure that made it. A clearance belongs to an admission and a section
// together, which is why most cases are asked for both XR and CT. Each test needs the demo data as
// it was first loaded: one discharges 920002, and another expects that admission's DcrDate to be
// null.
class DischargeProcs : public procstest::DemoProcs {
protected:
    // The notices a section lists: "admission open|clear" in order.
    QStringList notices(const QString &section)
    {
        // The state is taken from ClearDate alone: a null date gives "920005 open", a filled one
        // "920003 clear". The rows keep the server's order, so comparing the whole list checks the
        // sorting too.
        QStringList out;
        for (platform::Recordset rs = db->Execute(csql::LoadDischargeNotice(section)); !rs.Eof();
             rs.MoveNext())
            out << rs.Text(QStringLiteral("IdNum")) + (rs.IsNull(QStringLiteral("ClearDate"))
                                                           ? QStringLiteral(" open")
                                                           : QStringLiteral(" clear"));
        return out;
    }
    // Gives one line such as "cleared|2001|first", with the columns joined by a bar, or an empty
    // string when the section has no row for the admission. A row whose RecordStatus is not 1
    // reads "not", so a row that merely exists is not taken for a clearance.
    QString clearance(const QString &idNum, const QString &section)
    {
        return rows(
            QStringLiteral("SELECT CASE WHEN RecordStatus = 1 THEN 'cleared' ELSE 'not' END, ClearedBy, "
                           "ClearRemarks FROM RADIOLOGY..tbRadioClearance WHERE IDNum = '%1' AND "
                           "RevenueID = '%2'")
                .arg(idNum, section));
    }
};

TEST_F(DischargeProcs, EverySectionListsTheNoticesWithItsOwnClearance)
{
    EXPECT_EQ(notices("XR"),
              (QStringList{"920005 open", "920003 clear", "920001 open", "920002 open", "920004 open"}));
    // Only 920003 differs from the XR list, and the order is the same, so a clearance in one
    // section neither shows in another nor moves the notice.
    EXPECT_EQ(notices("CT"),
              (QStringList{"920005 open", "920003 open", "920001 open", "920002 open", "920004 open"}));
    platform::Recordset first = db->Execute(csql::LoadDischargeNotice("XR"));
    ASSERT_FALSE(first.Eof());
    EXPECT_EQ(first.Text("PatientName") + '|' + first.Text("RoomID"), "FAJARDO, LIGAYA|205");
    // The notice at the head of the list has neither a date nor a nurse, so code reading this list
    // must accept nulls in both columns.
    EXPECT_TRUE(first.IsNull("NoticeDate"));
    EXPECT_TRUE(first.IsNull("DischargeNurse"));
    // A discharged patient's notice is no longer listed.
    exec("UPDATE PATIENT_DATA..tbPatient SET DcrDate = getdate() WHERE IDNum = '920002'");
    EXPECT_FALSE(notices("XR").join(',').contains("920002"));
}

TEST_F(DischargeProcs, TheLaboratoryCountsAnAdmissionsPendingWorkInASection)
{
    struct Case {
        const char *idNum, *section, *total;
    };
    // The padded " 920002 " must count the same as the plain number. An admission with nothing
    // pending, or one that does not exist, still gives a row holding 0 rather than no row.
    for (const Case &c : {Case{"920002", "XR", "1"}, Case{" 920002 ", "XR", "1"}, Case{"920002", "CT", "0"},
                          Case{"920001", "XR", "0"}, Case{"999999", "XR", "0"}})
        EXPECT_EQ(rows(csql::CheckWithPending(c.idNum, c.section)), c.total) << c.idNum << ' ' << c.section;
}

TEST_F(DischargeProcs, ANoticeWithItsAdmissionAndTheSectionsClearance)
{
    platform::Recordset open = db->Execute(csql::LoadDischargeNoticePatient("920001", "XR"));
    ASSERT_FALSE(open.Eof());
    EXPECT_EQ(open.Text("HospNum") + '|' + open.Text("IdNum") + '|' + open.Text("RoomID") + '|' +
                  open.Text("LastName") + '|' + open.Text("DischargeNurse"),
              "H920001|920001|201|VALENZUELA|Nurse Villanueva");
    EXPECT_TRUE(open.Text("Doctor").startsWith("Garcia, Elena")) << open.Text("Doctor").toStdString();
    // An uncleared notice still returns its row, with the clearance columns null. Only an unknown
    // admission gives no row, as 999999 shows below, so callers must tell the two apart.
    EXPECT_TRUE(open.IsNull("ClearDate"));
    EXPECT_TRUE(open.IsNull("UserID"));
    EXPECT_FALSE(open.IsNull("NoticeDate"));
    EXPECT_FALSE(open.IsNull("OrderedDate"));

    platform::Recordset cleared = db->Execute(csql::LoadDischargeNoticePatient("920003", "XR"));
    ASSERT_FALSE(cleared.Eof());
    EXPECT_FALSE(cleared.IsNull("ClearDate"));
    // Here UserID is the employee's code in brackets followed by the name, while the clearance
    // table itself keeps the bare code, as the next test reads it.
    EXPECT_EQ(cleared.Text("UserID"), "(2001) Juan Dela Cruz");
    EXPECT_EQ(cleared.Text("ClearRemarks"), "Films released to the ward.");
    EXPECT_EQ(cleared.Text("LastName"), "O'CAMPO");
    // In another section the same notice is not cleared.
    EXPECT_TRUE(db->Execute(csql::LoadDischargeNoticePatient("920003", "CT")).IsNull("ClearDate"));
    EXPECT_TRUE(db->Execute(csql::LoadDischargeNoticePatient("999999", "XR")).Eof());
}

TEST_F(DischargeProcs, AClearanceIsRecordedOnceAndRefusedWithoutANotice)
{
    exec(csql::ClearPatientForDischarge("920001", "XR", "2001", "first"));
    EXPECT_EQ(clearance("920001", "XR"), "cleared|2001|first");
    // The first clearance stands.
    exec(csql::ClearPatientForDischarge("920001", "XR", "1001", "second"));
    EXPECT_EQ(clearance("920001", "XR"), "cleared|2001|first");
    // The row written for XR must not clear CT, so the other section still has no row at all.
    EXPECT_EQ(clearance("920001", "CT"), "");
    // A row the request windows keep without a clearance is completed.
    exec("INSERT INTO RADIOLOGY..tbRadioClearance (IDNum, RevenueID, RecordStatus) VALUES ('920005', 'XR', "
         "0)");
    // The remark holds both a back-quote and an apostrophe. Both must come back unchanged, so the
    // apostrophe must not end the SQL string early.
    exec(csql::ClearPatientForDischarge("920005", "XR", "1001", "O`Neil's ward"));
    EXPECT_EQ(clearance("920005", "XR"), "cleared|1001|O`Neil's ward");

    struct Case {
        const char *idNum, *section, *employee, *refusal;
    };
    // Each case spoils one argument and leaves the others usable, so the message can only come
    // from that one. An admission number of blanks counts as missing, just like an empty one.
    for (const Case &c : {Case{"", "XR", "2001", "the admission number is missing"},
                          Case{"  ", "XR", "2001", "the admission number is missing"},
                          Case{"920002", "", "2001", "the section is missing"},
                          Case{"920002", "XR", "", "the employee is missing"},
                          Case{"999999", "XR", "2001", "There is no discharge notice for admission 999999."}})
        EXPECT_TRUE(
            refusal(csql::ClearPatientForDischarge(c.idNum, c.section, c.employee, "x")).contains(c.refusal))
            << c.idNum << '/' << c.section << '/' << c.employee;
    // 920002 does have a notice, so a row for it here would mean that a call refused for its
    // section or employee had still written something.
    EXPECT_EQ(
        rows("SELECT COUNT(*) FROM RADIOLOGY..tbRadioClearance WHERE IDNum IN ('', '920002', '999999')"),
        "0");
}

TEST_F(DischargeProcs, TheLedgersPatientHeader)
{
    platform::Recordset rs = db->Execute(csql::PatientInfoForSOA(" H920002 ", "920002", true));
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Text("PatientName"), "BUENAVENTURA, CARLOS DIAZ");
    EXPECT_TRUE(rs.Text("Address1").startsWith("18 YAKAL ROAD")) << rs.Text("Address1").toStdString();
    EXPECT_TRUE(rs.Text("Address2").startsWith("QUILLMERE")) << rs.Text("Address2").toStdString();
    EXPECT_EQ(rs.Text("AccountNum"), "C0001");
    EXPECT_FALSE(rs.IsNull("company"));
    EXPECT_EQ(rs.Text("HospNum") + '|' + rs.Text("RoomID"), "H920002|202");
    // The rate is compared as a number, so the decimals the server prints after 1600 do not
    // matter.
    EXPECT_EQ(platform::vb::Val(rs.Text("RoomRate")), 1600);
    EXPECT_TRUE(rs.Text("AdmTime").startsWith("14:00")) << rs.Text("AdmTime").toStdString();
    EXPECT_TRUE(rs.IsNull("DcrDate"));
    // An out-patient registration; a stay of another patient gives no row.
    platform::Recordset visit = db->Execute(csql::PatientInfoForSOA("H000006", "000002OPD", true));
    ASSERT_FALSE(visit.Eof());
    EXPECT_EQ(visit.Text("PatientName"), "O'Brien, Carlos Sy");
    EXPECT_TRUE(db->Execute(csql::PatientInfoForSOA("H920001", "000002OPD", true)).Eof());
}

} // namespace

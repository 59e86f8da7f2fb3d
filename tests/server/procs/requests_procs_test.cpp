// What the request windows read from the server: ward and scheduled requests
// as exam-grid lines (every column in its cell of either grid), the brief
// history, a revoked ward request, discharge clearance, the supplies of an
// exam, the company-fund check, and the calls refused.
#include "road_fixture.h"

using procstest::RoadFixture;

namespace {

// Helpers for putting a ward request in place and reading it back. addWard() writes the row,
// ward() runs the request procedure for one patient and section, and cell() turns a 1-based grid
// column into the recordset's 0-based field, so cases can quote the grid's own column numbers.
class RequestProcs : public RoadFixture {
protected:
    // Inserts a request with fixed defaults: quantity 1, blank status (pending), not STAT, not
    // portable, doctor D004, dated 2026-12-01 09:00. Anything a case needs otherwise goes in
    // extra, a raw SET list that a second statement applies.
    void addWard(const QString &idNum, const QString &section, const QString &item, const QString &requestNum,
                 const QString &extra = {})
    {
        exec(QStringLiteral(
                 "INSERT INTO STATION..tbNurseCommunicationFile (idnum, HospNum, Revenueid, ItemID, "
                 "RequestNum, Quantity, RecordStatus, RequestDate, DoctorID, Stat, isportable) VALUES "
                 "('%1', 'H1', '%2', '%3', '%4', 1, '', '2026-12-01 09:00', 'D004', 'N', 0)")
                 .arg(idNum, section, item, requestNum));
        // The row is found by request number and item, not by patient. Two rows that share both,
        // such as NR1/XR001 of 100001 and of 000001OPD in the landing test, are both rewritten, so
        // they need the same extra; rows that should differ need different request numbers.
        if (!extra.isEmpty())
            exec(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET %1 WHERE RequestNum = '%2' AND "
                                "ItemID = '%3'")
                     .arg(extra, requestNum, item));
    }
    platform::Recordset ward(const QString &idNum, const QString &section, const QString &item = {})
    {
        return db->Execute(QStringLiteral("RADIOLOGY..spRadio_NurseRequestByIdNum_AllSecs '%1','0','%2','%3'")
                               .arg(idNum, section, item));
    }
    // The grid cell of a result column: grid column n is result column n - 1.
    static QString cell(const platform::Recordset &rs, int gridColumn) { return rs.Text(gridColumn - 1); }
};

// Where each value lands, by grid column, in the in-patient grid of an
// admission and the out-patient grid of a registration.
struct LandingCase {
    const char *what;
    int inPatientColumn;
    // Columns count from 1. The ward request's number sits at 22 in the out-patient grid and at 29
    // in the in-patient one, so the values checked in between are one further on for a
    // registration: 22 becomes 23, 27 becomes 28, 28 becomes 29. From 34 on the checked columns
    // agree again.
    int outPatientColumn;
    const char *header;     // the in-patient header ("" when the same as out-patient's)
    const char *inPatient;  // admission 100001, room class B
    const char *outPatient; // registration 000001OPD, class A
};

// Both patients get the same request, two of XR001 marked STAT, so a difference between the value
// columns comes from the rate class: 385.00 x 2 = 770.00 in class B, 350.00 x 2 = 700.00 in class
// A.
const LandingCase landingCases[] = {
    {"Department", 1, 1, "Department", "XR", "XR"},
    {"Code", 2, 2, "Code", "XR001", "XR001"},
    {"Exam", 3, 3, "Exam", "Chest PA", "Chest PA"},
    {"PriceOfTheRateClass", 4, 4, "Price", "385.00", "350.00"},
    {"QuantityOfTheWard", 5, 5, "Quantity", "2", "2"},
    {"AmountPriceTimesQuantity", 6, 6, "Amount", "770.00", "700.00"},
    {"Classification", 7, 7, "", "A", "A"},
    {"CanEdit", 9, 9, "Can Edit?", "Y", "Y"},
    {"RegularPrice", 10, 10, "", "385.00", "350.00"},
    {"FixRate", 19, 19, "", "Y", "Y"},
    {"LimitMarkUp", 22, 23, "Highest Mark-up Limit", "0.00", "0.00"},
    {"HolidayMarkUp", 27, 28, "Holiday", "0.00", "0.00"},
    {"StatFlag", 28, 29, "StatFlag", "Y", "Y"},
    {"LineOwnWardRequest", 29, 22, "", "NR1", "NR1"},
    {"NoReader", 34, 34, "Reader", "0", "0"},
    {"NoReaderFee", 36, 36, "ReaderFee", "0", "0"},
    {"NoPF", 37, 37, "PF", "0", "0"},
    {"Type", 40, 40, "Routine", "Stat", "Stat"},
};

class WardLanding : public RequestProcs, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(WardLanding, EveryValueInItsCellOfEitherGrid)
{
    const LandingCase &c = GetParam();
    addWard(QStringLiteral("100001"), QStringLiteral("XR"), QStringLiteral("XR001"), QStringLiteral("NR1"),
            QStringLiteral("Quantity = 2, Stat = 'Y'"));
    addWard(QStringLiteral("000001OPD"), QStringLiteral("XR"), QStringLiteral("XR001"), QStringLiteral("NR1"),
            QStringLiteral("Quantity = 2, Stat = 'Y'"));
    const auto in = ward(QStringLiteral("100001"), QStringLiteral("XR"));
    const auto out = ward(QStringLiteral("000001OPD"), QStringLiteral("XR"));
    // Stops the case unless there is exactly one row, since the cells below need a row to read. It
    // also shows that neither patient's call returns the other's request of the same number and
    // item.
    ASSERT_EQ(in.RecordCount(), 1);
    ASSERT_EQ(out.RecordCount(), 1);
    EXPECT_EQ(cell(in, c.inPatientColumn), QString::fromUtf8(c.inPatient));
    EXPECT_EQ(cell(out, c.outPatientColumn), QString::fromUtf8(c.outPatient));
    // A non-empty header is expected in both grids. An empty one skips the comparison, as for
    // column 7, which the two grids spell differently.
    if (*c.header) {
        EXPECT_EQ(in.Field(c.inPatientColumn - 1).name, QString::fromUtf8(c.header));
        EXPECT_EQ(out.Field(c.outPatientColumn - 1).name, QString::fromUtf8(c.header));
    }
}

INSTANTIATE_TEST_SUITE_P(Columns, WardLanding, ::testing::ValuesIn(landingCases),
                         [](const auto &info) { return std::string(info.param.what); });

TEST_F(RequestProcs, GridsAreFollowedByTheRequestValues)
{
    addWard(QStringLiteral("100001"), QStringLiteral("XR"), QStringLiteral("XR001"), QStringLiteral("NR1"),
            QStringLiteral("isportable = 1, Stat = 'Y'"));
    addWard(QStringLiteral("000001OPD"), QStringLiteral("XR"), QStringLiteral("XR004"),
            QStringLiteral("NR2"));
    const auto in = ward(QStringLiteral("100001"), QStringLiteral("XR"));
    const auto out = ward(QStringLiteral("000001OPD"), QStringLiteral("XR"));
    // 43 grid columns of the in-patient window, 42 of the out-patient one,
    // then five values the windows read from the first row.
    ASSERT_EQ(in.FieldCount(), 48);
    // 42 + 5 = 47, against 43 + 5 = 48 for an admission. The trailing values start at a different
    // index in each result, so they are read by name below.
    ASSERT_EQ(out.FieldCount(), 47);
    EXPECT_EQ(in.Field(6).name, QStringLiteral("Classification"));
    EXPECT_EQ(out.Field(6).name, QStringLiteral("Classifiction"));
    EXPECT_EQ(out.Field(21).name, QStringLiteral("SourceRequestRef"));
    EXPECT_EQ(in[QStringLiteral("RequestNum")], QStringLiteral("NR1"));
    EXPECT_EQ(in[QStringLiteral("DoctorID")], QStringLiteral("D004"));
    EXPECT_EQ(in[QStringLiteral("DoctorName")], QStringLiteral("Cruz, Jose Lim"));
    EXPECT_EQ(in[QStringLiteral("isportable")], QStringLiteral("True"));
    EXPECT_EQ(in[QStringLiteral("Stat")], QStringLiteral("Y"));
    EXPECT_EQ(out[QStringLiteral("isportable")], QStringLiteral("False"));
    // The out-patient request kept addWard()'s Stat 'N'. Its Type reads Routine, while its
    // StatFlag cell, column 29, is blank and not "N".
    EXPECT_EQ(cell(out, 40), QStringLiteral("Routine"));
    EXPECT_EQ(cell(out, 29), QString());
}

// One request is priced three times without being inserted again: the price is worked out at each
// call from the patient's current room, until the ward row carries an Amount of its own.
TEST_F(RequestProcs, PricesFollowTheRoomClassOrTheWard)
{
    // Room without a class: class A; room 501: class O; a price of the
    // ward's own wins over the list.
    addWard(QStringLiteral("100002"), QStringLiteral("XR"), QStringLiteral("XR001"), QStringLiteral("NR1"));
    EXPECT_EQ(cell(ward(QStringLiteral("100002"), QStringLiteral("XR")), 4), QStringLiteral("350.00"));
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = '501' WHERE IDNum = '100002'"));
    EXPECT_EQ(cell(ward(QStringLiteral("100002"), QStringLiteral("XR")), 4), QStringLiteral("500.00"));
    exec(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET Amount = 299.995, Quantity = 3"));
    const auto priced = ward(QStringLiteral("100002"), QStringLiteral("XR"));
    EXPECT_EQ(cell(priced, 4), QStringLiteral("300.00"));
    // The amount is multiplied first and rounded afterwards: 3 x 299.995 = 899.985, shown as
    // 899.99. Multiplying the Price cell would give 3 x 300.00 = 900.00, so this cell can't be
    // recomputed from the other two.
    EXPECT_EQ(cell(priced, 6), QStringLiteral("899.99"));
}

struct SelectionCase {
    const char *name;
    const char *section;
    const char *item;
    bool unified;
    // Expected exam codes in the order the rows come back, so the order is checked too; empty
    // means no rows.
    const char *codes;
};

// The cases read the same six requests. NR4 (status R), NR5 (status X) and NR6 (another patient)
// must appear in none of them. The unified case follows the request date: XR001 at 09:00, XR004 at
// 10:00, US001 at 11:00, although US001 is inserted before XR004.
const SelectionCase selectionCases[] = {
    {"PendingOfTheSection", "XR", "", false, "XR001,XR004"},
    {"OneItem", "XR", "XR004", false, "XR004"},
    {"ItemOfAnotherSection", "XR", "US001", false, ""},
    {"UnifiedSectionsEverySection", "XR", "", true, "XR001,XR004,US001"},
};

class WardSelection : public RequestProcs, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(WardSelection, OnlyThePatientsPendingRequests)
{
    const SelectionCase &c = GetParam();
    addWard(QStringLiteral("100001"), QStringLiteral("XR"), QStringLiteral("XR001"), QStringLiteral("NR1"));
    addWard(QStringLiteral("100001"), QStringLiteral("US"), QStringLiteral("US001"), QStringLiteral("NR2"),
            QStringLiteral("RequestDate = '2026-12-01 11:00'"));
    addWard(QStringLiteral("100001"), QStringLiteral("XR"), QStringLiteral("XR004"), QStringLiteral("NR3"),
            QStringLiteral("RequestDate = '2026-12-01 10:00'"));
    // NR4 repeats the item of NR3, and NR5 that of NR1. Their own request numbers keep addWard()'s
    // update from changing the status of the pending rows as well.
    addWard(QStringLiteral("100001"), QStringLiteral("XR"), QStringLiteral("XR004"), QStringLiteral("NR4"),
            QStringLiteral("RecordStatus = 'R'"));
    addWard(QStringLiteral("100001"), QStringLiteral("XR"), QStringLiteral("XR001"), QStringLiteral("NR5"),
            QStringLiteral("RecordStatus = 'X'"));
    addWard(QStringLiteral("100002"), QStringLiteral("XR"), QStringLiteral("XR001"), QStringLiteral("NR6"));
    // Written for true and false alike, so the result doesn't rest on how the setup row was
    // loaded.
    exec(QStringLiteral("UPDATE RADIOLOGY..tbRadioSetup SET UnifiedSections = '%1' WHERE Department = 'XR'")
             .arg(c.unified ? 1 : 0));
    const auto rs =
        ward(QStringLiteral("100001"), QString::fromLatin1(c.section), QString::fromLatin1(c.item));
    QStringList codes;
    for (const auto &row : rs.Rows())
        codes << platform::valueText(row.at(1));
    EXPECT_EQ(codes.join(QLatin1Char(',')), QString::fromLatin1(c.codes));
}

INSTANTIATE_TEST_SUITE_P(Requests, WardSelection, ::testing::ValuesIn(selectionCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Four bookings of one registration cover the statuses: blank and NULL count as booked, C and X
// are left out. Both of the latter sit on XR001, so letting either through would add a row to the
// XR answer.
TEST_F(RequestProcs, BookedSchedulesAsGridLines)
{
    exec(QStringLiteral(
        "INSERT INTO RADIOLOGY..tbRadioSchedule (RevenueID, IDNum, Status, ExamDate, ItemID, DoctorID, "
        "isportable) VALUES ('XR', '000002OPD', '', '2026-12-02', 'XR004', 'D001', 1), "
        "('XR', '000002OPD', 'C', '2026-12-02', 'XR001', 'D001', 0), "
        "('XR', '000002OPD', 'X', '2026-12-01', 'XR001', 'D001', 0), "
        "('US', '000002OPD', NULL, '2026-12-03', 'US001', 'D001', 0)"));
    const auto xr =
        db->Execute(QStringLiteral("RADIOLOGY..spRadio_SchedRequestByIdNum_AllSecs '000002OPD','0','XR'"));
    ASSERT_EQ(xr.RecordCount(), 1);
    EXPECT_EQ(cell(xr, 2), QStringLiteral("XR004"));
    EXPECT_EQ(cell(xr, 4), QStringLiteral("650.00"));
    EXPECT_EQ(cell(xr, 22), QStringLiteral("1"));
    EXPECT_EQ(xr[QStringLiteral("RequestNum")], QStringLiteral("1"));
    EXPECT_EQ(xr[QStringLiteral("DoctorName")], QStringLiteral("Santos, Maria Reyes"));
    EXPECT_EQ(xr[QStringLiteral("isportable")], QStringLiteral("True"));
    // Ultrasound unifies its sections: both booked exams, earliest first.
    const auto all =
        db->Execute(QStringLiteral("RADIOLOGY..spRadio_SchedRequestByIdNum_AllSecs '000002OPD','0','US'"));
    ASSERT_EQ(all.RecordCount(), 2);
    EXPECT_EQ(platform::valueText(all.Rows().at(1).at(1)), QStringLiteral("US001"));
    EXPECT_EQ(
        db->Execute(QStringLiteral("RADIOLOGY..spRadio_SchedRequestByIdNum_AllSecs '000001OPD','0','XR'"))
            .RecordCount(),
        0);
}

// The four bars in the expected text make five columns: complaint, admission diagnosis and three
// blanks. The typed reason and history passed in don't come back.
TEST_F(RequestProcs, BriefHistoryNeverHoldsNull)
{
    exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatientHistory (IDNum, ChiefComplaint, AdmDiagnosis) "
                        "VALUES ('100001', 'Cough', 'Pneumonia')"));
    EXPECT_EQ(
        rows(QStringLiteral("RADIOLOGY..Radio_BriefHistory '0', '100001', 'typed reason', 'typed history'")),
        QStringLiteral("Cough|Pneumonia|||"));
    EXPECT_EQ(rows(QStringLiteral("RADIOLOGY..Radio_BriefHistory '0', '', '', ''")), QString());
}

// Two neighbours test the choice of row: XR004 shares request number NR1, and the US row shares
// item XR001. Both must stay pending, so section and item have to match together; the call passes
// no request number.
TEST_F(RequestProcs, RevokingTakesOnlyThePendingRequestOfTheItem)
{
    addWard(QStringLiteral("100001"), QStringLiteral("XR"), QStringLiteral("XR001"), QStringLiteral("NR1"));
    addWard(QStringLiteral("100001"), QStringLiteral("XR"), QStringLiteral("XR004"), QStringLiteral("NR1"));
    addWard(QStringLiteral("100001"), QStringLiteral("US"), QStringLiteral("XR001"), QStringLiteral("NR2"));
    exec(QStringLiteral("INSERT INTO STATION..tbNurseLogbook (Idnum, ItemID, RequestNum, RecordStatus) "
                        "VALUES ('100001', 'XR001', 'NR1', ''), ('100001', 'XR004', 'NR1', '')"));
    long affected = 0;
    db->Execute(QStringLiteral("Radiology..spRadio_RevokedStatusNurse 'XR', 'XR001', '100001'"), &affected);
    // One is reported although a row changes in the communication file and another in the logbook,
    // so the count is not the total of rows written.
    EXPECT_EQ(affected, 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT Revenueid, ItemID, ISNULL(RecordStatus, '') FROM "
                                  "STATION..tbNurseCommunicationFile ORDER BY ID")),
              QStringLiteral("XR|XR001|R;XR|XR004|;US|XR001|"));
    EXPECT_EQ(
        rows(QStringLiteral("SELECT ItemID, RecordStatus FROM STATION..tbNurseLogbook ORDER BY ItemID")),
        QStringLiteral("XR001|R;XR004|"));
}

TEST_F(RequestProcs, ClearanceSuppliesAndFundCompanies)
{
    exec(QStringLiteral("INSERT INTO RADIOLOGY..tbRadioClearance (IDNum, RevenueID, RecordStatus) VALUES "
                        "('100001', 'XR', 1), ('100001', 'US', 0)"));
    EXPECT_EQ(rows(QStringLiteral("Radiology..Radio_CheckClearance '100001','XR'")), QStringLiteral("True"));
    EXPECT_EQ(rows(QStringLiteral("Radiology..Radio_CheckClearance '100001','US'")), QStringLiteral("False"));
    // No clearance row gives no record, unlike a row with status 0, which reads False. A caller
    // has to test for a record before reading the value.
    EXPECT_EQ(db->Execute(QStringLiteral("Radiology..Radio_CheckClearance '100002','XR'")).RecordCount(), 0);

    exec(QStringLiteral(
        "INSERT INTO INVENTORY..tbinvmaster (ItemID, ItemName) VALUES ('100201', 'Contrast medium')"));
    // The lines go in out of item order and come back sorted by ItemID. The XR line has the same
    // exam code, so the department is what keeps it out. Item 100203 has no master row here, yet
    // its line is returned with a blank Itemdesc.
    exec(QStringLiteral(
        "INSERT INTO RADIOLOGY..tbBuildSupplies (DepartmentID, ExamCode, RevenueID, ItemID, Quantity, "
        "Location, InventoryCode) VALUES ('CT', 'CT002', 'CY', '100203', 2, '117', NULL), "
        "('CT', 'CT002', 'CY', '100201', 1, '22', 'CS'), ('XR', 'CT002', 'CX', '100202', 1, '117', 'CS')"));
    const auto supplies = db->Execute(QStringLiteral("Radiology..Radio_SaveBuildSupplies '0','CT', 'CT002'"));
    EXPECT_EQ(supplies.FieldNames().join(QLatin1Char(',')),
              QStringLiteral("RevenueID,ItemID,Itemdesc,Quantity,Location,InventoryCode,ExamCode"));
    EXPECT_EQ(procstest::allText(supplies), QStringLiteral("CY|100201|Contrast medium|1|22|CS|CT002;"
                                                           "CY|100203||2|117||CT002"));

    exec(QStringLiteral(
        "INSERT INTO BILLING..tbParsCompany (IDNum, AccountNum) VALUES ('000001OPD', 'C0001')"));
    EXPECT_EQ(db->Execute(QStringLiteral("Billing..sp_Pars_CheckCompany '000001OPD'")).RecordCount(), 1);
    EXPECT_EQ(db->Execute(QStringLiteral("Billing..sp_Pars_CheckCompany '000002OPD'")).RecordCount(), 0);
}

struct RefusalCase {
    const char *name;
    const char *sql;
    // SQL Server error number: 201 for a missing argument, 8144 for too many, 50000 for an error
    // raised by the procedure itself with a message text.
    long number;
};

// The ward procedure takes four arguments, so three give 201 and five give 8144. The other calls
// have a mode that is turned down, or an empty stay, section or item.
const RefusalCase refusalCases[] = {
    {"WardTooFew", "RADIOLOGY..spRadio_NurseRequestByIdNum_AllSecs '100001','0','XR'", 201},
    {"WardTooMany", "RADIOLOGY..spRadio_NurseRequestByIdNum_AllSecs '100001','0','XR','','x'", 8144},
    {"WardOtherMode", "RADIOLOGY..spRadio_NurseRequestByIdNum_AllSecs '100001','1','XR',''", 50000},
    {"WardNoStay", "RADIOLOGY..spRadio_NurseRequestByIdNum_AllSecs '','0','XR',''", 50000},
    {"ScheduleNoSection", "RADIOLOGY..spRadio_SchedRequestByIdNum_AllSecs '100001','0',''", 50000},
    {"HistoryOtherMode", "RADIOLOGY..Radio_BriefHistory '2', '100001', '', ''", 50000},
    {"RevokeWithoutItem", "Radiology..spRadio_RevokedStatusNurse 'XR', '', '100001'", 50000},
    {"SuppliesOtherMode", "Radiology..Radio_SaveBuildSupplies '3','CT', 'CT002'", 50000},
};

class RequestRefusal : public RequestProcs, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RequestRefusal, RefusedAsTheServerWould)
{
    EXPECT_EQ(refusal(QString::fromLatin1(GetParam().sql)), GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(Calls, RequestRefusal, ::testing::ValuesIn(refusalCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

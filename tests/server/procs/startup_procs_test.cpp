// The set-up row, the log-in rows and remarks, workstation access, rights and
// holidays, through the server as the program sends its statements.
#include "procs_fixture.h"

#include "platform/cipher/password_cipher.h"
#include "server/procs/password_hash.h"

#include <optional>

using procstest::ProcsFixture;

namespace {

// The save call's 86 values after the mode: position p (2..87) holds
// "v<p>" unless a test sets it.
QString saveCall(const std::map<int, QString> &values)
{
    // Values are gathered in ascending position, so parts[0] is position 2 and position p sits at
    // index p - 2. The procedure takes its arguments by place, and a gap or swap here would shift
    // the values after it into other columns.
    QStringList parts;
    for (int p = 2; p <= 87; ++p) {
        auto it = values.find(p);
        // Presence in the map decides, not content: a position left out is sent as 0, while one
        // given as an empty string stays empty. That is how position 9 below is stored empty
        // instead of as 0.
        QString v = it != values.end() ? it->second : QStringLiteral("0");
        // Positions 83 to 85 go into the statement bare, the others as quoted literals. A test
        // setting one of these three must give text that stands as a number, as {83, "1"} does; an
        // empty string would leave nothing between two commas.
        parts << (p >= 83 && p <= 85 ? v : platform::SqlLiteral(v));
    }
    // Mode '2' saves a section's row and mode '1' reads it. Sp_RadioAccess further down has the
    // two modes the other way round.
    return QStringLiteral("Radiology..Sp_RadioSetup '2', ") + parts.join(QStringLiteral(", "));
}

// Adds nothing to the base fixture, so these tests start from what ProcsFixture prepares and
// insert the rows they need themselves. PasswordProcs below is separate because it seeds employees
// first.
class StartupProcs : public ProcsFixture {};

// Saves by argument position and reads by column name, which ties the two together. The values 2,
// empty, H-, 3 and URL occur once each in the call, so a shifted argument shows up as a wrong
// CashBasis, Pacs, HMOFileNum, ResultEdit or PACSProvider. A column expected to hold 0 proves
// less, since unset positions send 0 too.
TEST_F(StartupProcs, SetupRowSavedByPositionReadsBackByName)
{
    exec(saveCall({{2, QStringLiteral("XR")},
                   {3, QStringLiteral("2")},
                   {9, QString()},
                   {12, QStringLiteral("1")},
                   {45, QStringLiteral("1")},
                   {58, QStringLiteral("0")},
                   {59, QStringLiteral("H-")},
                   {66, QStringLiteral("3")},
                   {70, QStringLiteral("1")},
                   {80, QStringLiteral("URL")},
                   {83, QStringLiteral("1")},
                   {86, QStringLiteral("1")},
                   {87, QStringLiteral("0")}}));
    const auto rs = db->Execute(QStringLiteral("Radiology..Sp_RadioSetup '1', 'XR'"));
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs[QStringLiteral("CashBasis")], QStringLiteral("2"));
    EXPECT_EQ(rs[QStringLiteral("Pacs")], QString()); // empty: the loader reads it as off
    EXPECT_EQ(rs[QStringLiteral("UnifiedSections")], QStringLiteral("1"));
    EXPECT_EQ(rs[QStringLiteral("SupplyNoPrice")], QStringLiteral("0"));
    EXPECT_EQ(rs[QStringLiteral("ZeroSupply")], QStringLiteral("1"));
    EXPECT_EQ(rs[QStringLiteral("HMOFileNum")], QStringLiteral("H-"));
    EXPECT_EQ(rs[QStringLiteral("ResultEdit")], QStringLiteral("3"));
    EXPECT_EQ(rs[QStringLiteral("PACSProvider")], QStringLiteral("URL"));
    // These three switches read back as True or False, though UnifiedSections above gives back the
    // plain 1 it was sent. Code that compares them with "1" would take a ticked switch for an
    // unticked one.
    EXPECT_EQ(rs[QStringLiteral("FileNoSetup")], QStringLiteral("True")); // a truth value
    EXPECT_EQ(rs[QStringLiteral("SeparateRFCS")], QStringLiteral("True"));
    EXPECT_EQ(rs[QStringLiteral("SchedPerExam")], QStringLiteral("False"));
    // Every column either loader reads is there.
    for (const char *column : {"Bonzi",
                               "Merlin",
                               "Dictation",
                               "ResultUpdateOnlyByRadiologist",
                               "VerifyByFingerPrint",
                               "VerifyByPassword",
                               "ResultDLL",
                               "ResultFormatted",
                               "ImagingReason",
                               "AddNurseRequests",
                               "CompanyRates",
                               "OPDRequestForm",
                               "CashRequestForm",
                               "AdmRequestForm",
                               "AutoPrintForms",
                               "MultipleFormat",
                               "SelectFormat",
                               "Film",
                               "FilmStockCard",
                               "MerovinIn",
                               "MerovinOut",
                               "MerovinCash",
                               "ERIn",
                               "EROut",
                               "ERCash",
                               "OutsideDoctors",
                               "ColorScheme",
                               "WalkIn",
                               "ClientForm",
                               "LoginID",
                               "CashFileNum",
                               "MerovinFileNum",
                               "BGImage",
                               "ItemPF",
                               "ItemReader",
                               "ReasonEdit",
                               "EditResultSameUser",
                               "DraftBySameUser",
                               "cancelRequestby",
                               "CancelRequestByStatus",
                               "EvaluCashBaseWalkIn",
                               "EvaluCashBaseOPD",
                               "EvaluCashBaseIPD",
                               "AllowOPDRequest",
                               "AllowPrepaidRequest",
                               "company",
                               "CompanyMarkUp",
                               "AllowICURate",
                               "AllowZeroOnHand",
                               "AllowERRate",
                               "Markup",
                               "HighestMarkUpLimit",
                               "HMarkUpLimitOperator",
                               "BeyondRegHrsMarkUp",
                               "BeyondRegHrsMarkUpOperator",
                               "BeyondRegHrsFrom",
                               "BeyondRegHrsTo",
                               "MarkUpOperator",
                               "PMarkUp",
                               "Operator",
                               "ERPatientMarkUp",
                               "ERPatientOperator",
                               "HolidayMarkUp",
                               "HolidayOperator",
                               "ExStat",
                               "ExPortable",
                               "ExBeyond",
                               "ExER",
                               "ExHoliday",
                               "FileNumber",
                               "FileNoPrefix",
                               "Signature"})
        EXPECT_GE(rs.FieldIndex(QString::fromLatin1(column)), 0) << column;

    // A second save of the same section replaces the row, it does not add one.
    exec(saveCall({{2, QStringLiteral("XR")}, {70, QStringLiteral("0")}}));
    // The count covers the whole table, so it also relies on the fixture starting with no set-up
    // row for another section.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Radiology..tbRadioSetup")), QStringLiteral("1"));
    // The section was saved as XR and is found as xr: the lookup ignores case.
    EXPECT_EQ(rows(QStringLiteral("Radiology..Sp_RadioSetup '1', 'xr'")).isEmpty(), false);
    // A section that was never saved gives no row at all, not a row of defaults, so a reader has
    // to test for the end of the recordset before taking a value.
    EXPECT_EQ(db->Execute(QStringLiteral("Radiology..Sp_RadioSetup '1', 'CT'")).RecordCount(), 0);
}

// The sequence a workstation sends is a proposal that the server may replace. Here an empty one
// becomes 1, the first 2 is stored as 2, and the second 2, already taken, is stored as 3.
TEST_F(StartupProcs, LogInRowsNeverShareASequence)
{
    // MAX without grouping returns one row even for an empty table. Its value is then Null, and
    // Null + 1 is still Null, so the empty text expected next stands for that Null and not for a
    // first number of 1.
    const QString next =
        QStringLiteral("Select Max(logsequence) + 1  as LogSequence from Radiology..tbRadiology_UserLogin");
    EXPECT_EQ(rows(next), QString()); // an empty table: Null, an empty sequence
    // The first log-in of a start sends an empty sequence.
    exec(QStringLiteral("Radiology..SP_Radiology_UserLogin '','2001', 'LogIn:', '12/1/2026 2:05:09 PM', ''"));
    // Two workstations read the same maximum and both propose 2.
    auto other = connect();
    exec(
        QStringLiteral("Radiology..SP_Radiology_UserLogin '2','2001', 'LogIn:', '12/1/2026 2:06:00 PM', ''"));
    // Sent over the second connection after the first row is stored. The call neither fails nor
    // overwrites employee 2001's row; it takes the next free number.
    other->Execute(
        QStringLiteral("Radiology..SP_Radiology_UserLogin '2','3001', 'LogIn:', '12/1/2026 2:06:01 PM', ''"));
    EXPECT_EQ(rows(QStringLiteral("SELECT logsequence, EmployeeID FROM Radiology..tbRadiology_UserLogin "
                                  "ORDER BY logsequence")),
              QStringLiteral("1|2001;2|2001;3|3001"));
    // No log-out time is written: every row stays open. The open rows are
    // read newest first, and the remarks go to the newest.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Radiology..tbRadiology_UserLogin WHERE LogOutDate IS "
                                  "NOT NULL")),
              QStringLiteral("0"));
    // Employee 2001 has two open rows, 1 and 2, and the text lands on row 2. It replaces the
    // stored LogIn: instead of being added to it, so the caller sends the whole trail again,
    // earlier part included.
    exec(QStringLiteral("Radiology..sp_Radio_UpdateLogRemarks '2001', 'LogIn:Open frmSetup Form; '"));
    exec(QStringLiteral(
        "Radiology..sp_Radio_UpdateLogRemarks '2001', ''")); // no open row was found: no change
    // The statement has no ORDER BY, yet row 2 is expected before row 1, so this order is part of
    // what the server must keep. In the expected text the first semicolon and the blank belong to
    // the remark, and the second semicolon separates the two rows.
    EXPECT_EQ(
        rows(QStringLiteral("Select Remarks From Radiology..tbRadiology_Userlogin Where EmployeeID = '2001' "
                            "and LogOutDate is null;")),
        QStringLiteral("LogIn:Open frmSetup Form; ;LogIn:"));
    EXPECT_EQ(rows(QStringLiteral("SELECT logsequence, Remarks FROM Radiology..tbRadiology_UserLogin "
                                  "WHERE EmployeeID = '2001' ORDER BY logsequence")),
              QStringLiteral("1|LogIn:;2|LogIn:Open frmSetup Form; "));
}

// Mode '1' saves a workstation's access and mode '2' reads it, the reverse of Sp_RadioSetup. An
// unknown workstation gives no row, and a second save overwrites the first: the last value goes
// from 1 to 0 and one row remains.
TEST_F(StartupProcs, WorkstationAccessSavedAndRead)
{
    EXPECT_EQ(db->Execute(QStringLiteral("Radiology..Sp_RadioAccess '2', 'FRONTDESK'")).RecordCount(), 0);
    exec(QStringLiteral("Radiology..Sp_RadioAccess '1', 'FRONTDESK','1','0','1'"));
    exec(QStringLiteral("Radiology..Sp_RadioAccess '1', 'FRONTDESK','1','0','0'"));
    EXPECT_EQ(
        rows(QStringLiteral(
            "SELECT ResultEntry, Charging, PrevResults FROM (SELECT * FROM Radiology..tbRadioAccess) x")),
        QStringLiteral("1|0|0"));
    // Saved as FRONTDESK and read as frontdesk: the workstation's name is matched without regard
    // to case.
    const auto rs = db->Execute(QStringLiteral("Radiology..Sp_RadioAccess '2', 'frontdesk'"));
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs[QStringLiteral("Charging")], QStringLiteral("0"));
}

TEST_F(StartupProcs, SavedRightsBecomeOneWorkRowEach)
{
    // Five pieces between the bars, one of them empty, make four work rows: 1, 35, 12 with its
    // blanks, and 40.
    exec(QStringLiteral(
        "INSERT INTO RADIOLOGY..tbRadioUserRights (EmployeeID, RadioSectionID, EmployeeRights) "
        "VALUES ('2001', 'XR', '1|35| 12 ||40')"));
    exec(QStringLiteral("delete from RADIOLOGY..tbradiodumpuserrights where EmployeeID = '2001'"));
    exec(QStringLiteral("RADIOLOGY..spRadio_GetSavedUserRights '2001'"));
    exec(QStringLiteral("RADIOLOGY..spRadio_GetSavedUserRights '2001'")); // again: rebuilt, not doubled
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT RightsID FROM RADIOLOGY..tbRadioDumpUserRights WHERE EmployeeID = '2001'")),
              QStringLiteral("1;35; 12 ;40"));
    // An employee with no saved rights ends with no work rows; nothing is put in as a default.
    exec(QStringLiteral("RADIOLOGY..spRadio_GetSavedUserRights '9999'"));
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT COUNT(*) FROM RADIOLOGY..tbRadioDumpUserRights WHERE EmployeeID = '9999'")),
              QStringLiteral("0"));
}

// The work rows are the pieces between the bars as they stand, in order:
// blanks around a number kept, a number given twice listed twice, an empty
// or blank piece none. Another employee's rows stay as they were.
TEST_F(StartupProcs, WorkRowsAreThePiecesOfTheRightsAsWritten)
{
    // One saved rights text with its active flag, and the work rows it must yield. The expected
    // rows are joined by semicolons in the order of the pieces, so a blank piece wrongly kept
    // beside the 7 would show as an extra semicolon.
    struct Case {
        const char *name;
        std::optional<QString> rights; // nullopt: NULL
        const char *isActive;
        const char *rows;
    };
    const Case cases[] = {
        {"bar first", QStringLiteral("|1|2|3"), "1", "1;2;3"},
        {"no bar first", QStringLiteral("4|5"), "1", "4;5"},
        {"given twice", QStringLiteral("|6|6|12|6"), "1", "6;6;12;6"},
        {"blanks kept", QStringLiteral("1| 35 |12 "), "1", "1; 35 ;12 "},
        {"empty and blank pieces", QStringLiteral("||  |7|| |\t|"), "1", "7"},
        {"an apostrophe", QStringLiteral("|9'|10"), "1", "9';10"},
        {"not a number", QStringLiteral("|x|52|0"), "1", "x;52;0"},
        {"only a bar", QStringLiteral("|"), "1", ""},
        {"empty", QString(), "1", ""},
        {"NULL", std::nullopt, "1", ""},
        {"set aside", QStringLiteral("|1|2"), "0", ""},
    };
    // Seeded once, ahead of the loop, so employee 2002's rows have to survive all eleven rebuilds
    // for 2001 before they are checked at the end.
    exec(QStringLiteral("INSERT INTO RADIOLOGY..tbRadioDumpUserRights (EmployeeID, RightsID) VALUES "
                        "('2002', '8'), ('2002', ' 9')"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the row of the case before would still be there, and employee 2001 would
        // have two rights texts at once.
        exec(QStringLiteral("DELETE FROM RADIOLOGY..tbRadioUserRights"));
        // NULL has to go in as the bare keyword, since quoting it would store the four letters. An
        // empty text is still a value here, because the optional is tested for holding something
        // and not for being empty. Quoting through SqlLiteral also lets the case with an
        // apostrophe through.
        const QString rights = c.rights ? platform::SqlLiteral(*c.rights) : QStringLiteral("NULL");
        exec(QStringLiteral("INSERT INTO RADIOLOGY..tbRadioUserRights (EmployeeID, RadioSectionID, "
                            "EmployeeRights, isActive) VALUES ('2001', 'XR', %1, '%2')")
                 .arg(rights, QLatin1String(c.isActive)));
        // What the last log-in left: none of it stays.
        exec(QStringLiteral("INSERT INTO RADIOLOGY..tbRadioDumpUserRights (EmployeeID, RightsID) VALUES "
                            "('2001', '44')"));
        // The leftover 44 must go even when the case yields nothing, as with NULL rights or a row
        // whose isActive is 0.
        exec(QStringLiteral("RADIOLOGY..spRadio_GetSavedUserRights '2001'"));
        EXPECT_EQ(rows(QStringLiteral(
                      "SELECT RightsID FROM RADIOLOGY..tbRadioDumpUserRights WHERE EmployeeID = '2001'")),
                  QLatin1String(c.rows));
    }
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT RightsID FROM RADIOLOGY..tbRadioDumpUserRights WHERE EmployeeID = '2002'")),
              QStringLiteral("8; 9"));
}

// Relies on the fixture's server clock standing on 1 December 2026. Of the three rows, one falls
// on the day before and one has Status 0, which leaves Founders' Day.
TEST_F(StartupProcs, HolidayOfTodayByTheServerClock)
{
    exec(QStringLiteral(
        "INSERT INTO Build_File..tbcoHolidays (HolidayDate, HolidayName, isFixed, Status) VALUES "
        "('12/1/2026', 'Founders'' Day', '1', '1'), ('11/30/2026', 'Yesterday', '1', '1'), "
        "('12/1/2026', 'Withdrawn', '1', '0')"));
    const auto rs = db->Execute(QStringLiteral("Exec Radiology..CheckIfHoliday"));
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs[QStringLiteral("HolidayName")], QStringLiteral("Founders' Day"));
    // One second past midnight is already the next day, so the holiday ends with its date and not
    // 24 hours after some earlier reading.
    server::dialect::setClock([] { return QDateTime(QDate(2026, 12, 2), QTime(0, 0, 1)); });
    EXPECT_EQ(db->Execute(QStringLiteral("Exec Radiology..CheckIfHoliday")).RecordCount(), 0);
}

TEST_F(StartupProcs, UserLogRowsKeepTheirValues)
{
    exec(QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate '2001','XRAY','SAVE/PRINT IPD REQUEST; "
                        "HOSPNUM:H1; IDNUM:100001'"));
    exec(QStringLiteral("Radiology..sp_Radio_InsertLogRemarks '2001', 'NR7000', '', '', '', '', ''"));
    // The semicolons are part of the one Activity text and do not mark further rows; the procedure
    // stores the whole text unsplit.
    EXPECT_EQ(rows(QStringLiteral("SELECT EmployeeID, Module, Activity FROM BUILD_FILE..tbUserLog")),
              QStringLiteral("2001|XRAY|SAVE/PRINT IPD REQUEST; HOSPNUM:H1; IDNUM:100001"));
    // Six remark values are sent and the first lands in Remark1.
    EXPECT_EQ(rows(QStringLiteral("SELECT EmployeeID, Remark1 FROM RADIOLOGY..tbRadioLogRemarks")),
              QStringLiteral("2001|NR7000"));
}

// Seeds three employees who share one password: 3001 active in IMG, 3002 active in LAB and 3003
// inactive in IMG. With the password the same for all of them, a refusal of 3002 or 3003 under it
// can come only from the department or the status.
class PasswordProcs : public ProcsFixture {
protected:
    void SetUp() override
    {
        // The override takes the place of the base's SetUp, so the base has to be called by name,
        // and before the rows are inserted.
        ProcsFixture::SetUp();
        const QString hash =
            server::password::hash(QStringLiteral("s3cret"), server::password::Cost::Minimal);
        // One arg call fills all three %1 places, which is how the employees come to share the
        // same stored hash.
        exec(QStringLiteral(
                 "INSERT INTO PASSWORD..tbPasswordMain (EmployeeID, LastName, FirstName, OriginalDepartment, "
                 "Password, Status) VALUES ('3001', 'O''Neil', 'Maria', 'IMG', %1, 'A'), "
                 "('3002', 'Reyes', 'Tony', 'LAB', %1, 'A'), ('3003', 'Gone', 'Ann', 'IMG', %1, 'I')")
                 .arg(platform::SqlLiteral(hash)));
    }
    // Sends the password enciphered, as the procedure expects it, while the table holds a hash.
    // The answer is the code and the name, first name before last, or empty text when the check
    // refuses.
    QString verify(const QString &code, const QString &password)
    {
        return rows(QStringLiteral("RADIOLOGY..spRadio_CheckIfCanVerify 'XR','%1','%2'")
                        .arg(code, platform::cipher::encipher(password)));
    }
};

// Wrong letter case, an empty password, an unknown code and an inactive employee all get the same
// empty answer, so the caller cannot tell from it which check failed. 3003 is tried with the right
// password, which leaves the status as the reason.
TEST_F(PasswordProcs, VerificationAcceptsOnlyTheRightPassword)
{
    EXPECT_EQ(verify(QStringLiteral("3001"), QStringLiteral("s3cret")), QStringLiteral("3001|Maria O'Neil"));
    EXPECT_EQ(verify(QStringLiteral("3001"), QStringLiteral("S3CRET")), QString());
    EXPECT_EQ(verify(QStringLiteral("3001"), QString()), QString());
    EXPECT_EQ(verify(QStringLiteral("9999"), QStringLiteral("s3cret")), QString());
    EXPECT_EQ(verify(QStringLiteral("3003"), QStringLiteral("s3cret")), QString()); // no longer active
    // The hash is what is stored.
    EXPECT_FALSE(
        rows(QStringLiteral("SELECT Password FROM PASSWORD..tbPasswordMain WHERE EmployeeID = '3001'"))
            .contains(QStringLiteral("s3cret")));
}

TEST_F(PasswordProcs, LogInChecksDepartmentAndPassword)
{
    // Gives the number of rows the log-in returns: 1 when it is accepted, 0 when it is refused.
    auto login = [&](const QString &code, const QString &password, const QString &dept) {
        return db
            ->Execute(QStringLiteral("PASSWORD..spPass_CheckLogin '%1', '%2', '%3'")
                          .arg(code, platform::cipher::encipher(password), dept))
            .RecordCount();
    };
    EXPECT_EQ(login(QStringLiteral("3001"), QStringLiteral("s3cret"), QStringLiteral("IMG")), 1);
    EXPECT_EQ(login(QStringLiteral("3002"), QStringLiteral("s3cret"), QStringLiteral("IMG")), 0);
    // An empty department switches that check off: the same LAB employee refused for IMG just
    // above is let in here.
    EXPECT_EQ(login(QStringLiteral("3002"), QStringLiteral("s3cret"), QString()), 1);
    EXPECT_EQ(login(QStringLiteral("3001"), QStringLiteral("wrong"), QStringLiteral("IMG")), 0);

    // Takes the old password first and the new one second, both enciphered. It has to follow the
    // checks above, which still log in with the old password.
    const auto changed = db->Execute(QStringLiteral("PASSWORD..spPass_ChangePassword '3001', '%1', '%2'")
                                         .arg(platform::cipher::encipher(QStringLiteral("s3cret")),
                                              platform::cipher::encipher(QStringLiteral("n3w'pass"))));
    EXPECT_EQ(changed[QStringLiteral("Result")], QStringLiteral("1"));
    // The new password works at once, apostrophe included, and the old one stops working with the
    // same change.
    EXPECT_EQ(login(QStringLiteral("3001"), QStringLiteral("n3w'pass"), QStringLiteral("IMG")), 1);
    EXPECT_EQ(login(QStringLiteral("3001"), QStringLiteral("s3cret"), QStringLiteral("IMG")), 0);
}

} // namespace

/*
 * Sets up a small department for tests that save a request, builds the requests, and offers ways
 * to inspect a save or make it fail. A test seeds the tables, makes a section current, builds a
 * snapshot and passes it to saveRequest, then reads the result with savedCounts or column. A
 * FailAtStatement alive during the save turns a chosen statement into a database error. The
 * snapshots repeat codes, stay numbers and prices from the seeded rows, so the two must be changed
 * together. Settings written to common::Prog are not put back here.
 */
#include "support/saving_rows.h"

#include "common/state.h"
#include "common/stockcard.h"

#include <memory>

namespace rows {

void addSavingDepartment(platform::Connection &db)
{
    // Each entry is one statement, run in the order listed. Neighbouring literals join into one
    // string, so the comma alone separates two statements. Room 201 has class B, which is why the
    // in-patient lines elsewhere carry RateB prices.
    for (
        const char *sql :
        {"INSERT INTO RADIOLOGY..tbRadiologyRevenues (RevenueID, Gtype, Form, RefNumSuffix, Active, DeptNum, "
         "RequestTableName, resultTableName) VALUES ('XR', 2, 'XRAY', 'X', '1', 'RAD', 'tbXRRequest', "
         "'tbXRResult'), ('US', 3, 'ULTRA', 'U', '1', 'RAD', 'tbULRequest', 'tbULResult'), "
         "('MD', 9, 'OTHER', 'D', '1', NULL, NULL, NULL)",
         "INSERT INTO PASSWORD..tbPasswordMain (EmployeeID, LastName, FirstName, OriginalDepartment, Status) "
         "VALUES ('E001', 'Lim', 'Grace', 'RAD', 'A')",
         "INSERT INTO RADIOLOGY..tbRadioSetup (Department, ResultEdit, company, CompanyMarkUp, Markup, "
         "CashBasis, "
         "UnifiedSections, FileNumber, FileNoPrefix, HMOFileNum) VALUES "
         "('XR', '2', '4', '10', '5', '1', '0', '41', 'RF', 'H'), ('US', '2', '4', '10', '5', '1', '0', '7', "
         "'US-', 'H')",
         "INSERT INTO RADIOLOGY..tbXROpd (CSlip) VALUES (100)",
         "INSERT INTO RADIOLOGY..tbULOpd (CSlip) VALUES (500)",
         "INSERT INTO BILLING..tbAssessmentNum (AssessmentNum) VALUES (1520)",
         "INSERT INTO RADIOLOGY..tbBillExamListing (RevenueID, ItemID, Description, Classification, RateA, "
         "RateB, "
         "RateO, isEmailCharge) VALUES ('XR', 'XR001', 'Chest PA', 'A', 350, 385, 500, '0'), "
         "('XR', 'XR004', 'Lumbosacral Spine', 'A', 650, 715, 900, '0'), "
         "('US', 'US001', 'Whole Abdomen Ultrasound', 'B', 1800, 1980, 2500, '0')",
         "INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID, stationID) VALUES ('201', 'B', '2W')",
         "INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, Lastname, Firstname, Middlename) VALUES "
         "('D001', 'Santos', 'Maria', 'Reyes'), ('D004', 'Cruz', 'Jose', 'Lim')",
         "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate) "
         "VALUES "
         "('H1', 'O''Neil', 'Sean', 'Park', 'M', '1980-05-01'), ('H2', 'Reyes', 'Ana', 'Cruz', 'F', "
         "'1991-11-30')",
         "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AccountNum, RoomID) VALUES "
         "('100001', 'H1', 'H0001', '201')",
         "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AccountNum) VALUES ('000001OPD', 'H2', "
         "'C0001')"})
        db.Execute(QString::fromLatin1(sql));
    // Set for the program and not on `db`, so the poster stays in place after this builder
    // returns.
    common::SetStockCardPoster(std::make_shared<common::DatabaseStockCardPoster>());
}

// Writes only to Prog and reads no table, so the values must match the seeded tbRadiologyRevenues
// rows. Any code other than XR or US, MD included, changes the section alone and leaves the gtype,
// form and suffix of the one before.
void makeCurrent(const QString &revenueId)
{
    auto &p = common::Prog;
    p.CurrentRevenueID = revenueId;
    if (revenueId == QLatin1String("XR")) {
        p.CurrentGtype = QStringLiteral("2");
        p.CurrentSectionForm = QStringLiteral("XRAY");
        p.CurrentRefNumSuffix = QStringLiteral("X");
    } else if (revenueId == QLatin1String("US")) {
        p.CurrentGtype = QStringLiteral("3");
        p.CurrentSectionForm = QStringLiteral("ULTRA");
        p.CurrentRefNumSuffix = QStringLiteral("U");
    }
}

// The confirmed code and department copy the entered ones and the regular price equals the amount,
// so the line looks unchanged since it was priced. Classification is "A" whatever the exam; a test
// that depends on another must set it afterwards.
charges::SaveLine examLine(int row, const QString &department, const QString &code, const QString &exam,
                           const QString &quantity, const QString &amount)
{
    charges::SaveLine line;
    line.row = row;
    line.department = department;
    line.code = code;
    line.confirmedCode = code;
    line.confirmedDepartment = department;
    line.exam = exam;
    line.quantity = quantity;
    line.amount = amount;
    line.regularPrice = amount;
    line.classification = QStringLiteral("A");
    line.type = QStringLiteral("Routine");
    return line;
}

namespace {
// A request of one Chest PA at `amount`, doctor D004, with the patient's
// boxes as given.
charges::RequestSnapshot request(common::RequestKind kind, const char *caption, const char *stay,
                                 const char *hosp, const char *room, const char *last, const char *first,
                                 const char *middle, const char *amount)
{
    charges::RequestSnapshot s;
    s.kind = kind;
    s.caption = QLatin1String(caption);
    s.stayNumber = QLatin1String(stay);
    s.hospNo = QLatin1String(hosp);
    s.roomNo = QLatin1String(room);
    s.sname = QLatin1String(last);
    s.fname = QLatin1String(first);
    s.mname = QLatin1String(middle);
    s.doctorId = QStringLiteral("D004");
    s.doctor = QStringLiteral("Cruz, Jose");
    s.reason = QStringLiteral("Cough for a week");
    s.briefHistory = QStringLiteral("Smoker");
    // Three empty places, so that a caller can assign emails[0] without growing the list.
    s.emails = {QString(), QString(), QString()};
    s.lines = {examLine(1, QStringLiteral("XR"), QStringLiteral("XR001"), QStringLiteral("Chest PA"),
                        QStringLiteral("1"), QLatin1String(amount))};
    return s;
}
} // namespace

// 385.00 is the RateB price of XR001, for the class B room 201. The surname is written with a
// backquote here, while the seeded master row holds an apostrophe.
charges::RequestSnapshot inPatientRequest()
{
    return request(common::RequestKind::InPatient, "In-Patient Request", "100001", "H1", "201", "O`Neil",
                   "Sean", "Park", "385.00");
}

// 350.00 is the RateA price of XR001. "OPD" stands where an admission has its room, and no room
// row is seeded for it.
charges::RequestSnapshot outPatientRequest()
{
    return request(common::RequestKind::OutPatient, "Out-Patient Request", "000001OPD", "H2", "OPD", "Reyes",
                   "Ana", "Cruz", "350.00");
}

// Call addSavingDepartment first: the updates below change rows it inserted and would match
// nothing without them. The settings are switched on and never off, so building both kinds in one
// test leaves both sets in force.
charges::RequestSnapshot everyNumberedTable(platform::Connection &db, bool inPatient)
{
    auto &Prog = common::Prog;
    charges::RequestSnapshot r;
    if (inPatient) {
        Prog.SetupUnifiedSections = true;
        Prog.SetupItemReader = true;
        Prog.RisSetting2 = true;
        Prog.RisSetting3 = true;
        // The settings are held in Prog and in the table, so both are changed. Without a WHERE
        // clause the update reaches the XR and US rows alike.
        db.Execute(
            QStringLiteral("UPDATE RADIOLOGY..tbRadioSetup SET UnifiedSections = '1', ItemReader = '1'"));
        r = inPatientRequest();
        r.lines[0].reader = QStringLiteral("D001");
        r.lines[0].readerFee = QStringLiteral("150.00");
        r.lines.push_back(examLine(2, QStringLiteral("XR"), QStringLiteral("XR004"),
                                   QStringLiteral("Lumbosacral Spine"), QStringLiteral("1"),
                                   QStringLiteral("715.00")));
        r.lines.push_back(examLine(3, QStringLiteral("US"), QStringLiteral("US001"),
                                   QStringLiteral("Whole Abdomen Ultrasound"), QStringLiteral("1"),
                                   QStringLiteral("1980.00")));
        // On a doctor line the code is the doctor's ID and the exam is the doctor's name.
        r.lines.push_back(examLine(4, QStringLiteral("MD"), QStringLiteral("D004"),
                                   QStringLiteral("Cruz, Jose"), QStringLiteral("1"),
                                   QStringLiteral("500.00")));
        r.emails = {QStringLiteral("sean@example.org"), QString(), QString()};
        // The set-up row of XR has prefix RF and number 41, so RF42 is the number after it.
        r.fileNumber = QStringLiteral("RF42");
        // E001 logged in: the log-in row's remarks name the supplies saved.
        db.Execute(QStringLiteral("INSERT INTO RADIOLOGY..tbRadiology_UserLogin (logsequence, EmployeeID, "
                                  "LogInDate, Remarks) VALUES (1, 'E001', '2026-12-13 08:00', 'In; ')"));
    } else {
        Prog.SetupSeparateRFCS = true;
        Prog.RisSetting2 = true;
        Prog.RisSetting10 = true;
        Prog.QueueNumberDefault = QStringLiteral("Q7");
        Prog.HospitalPDAF = QStringLiteral("True");
        // The exams are seeded with isEmailCharge '0', so of the two lines below only the XR004
        // one is flagged.
        db.Execute(QStringLiteral(
            "UPDATE RADIOLOGY..tbBillExamListing SET isEmailCharge = '1' WHERE ItemID = 'XR004'"));
        r = outPatientRequest();
        // The account number of the seeded out-patient row; the in-patient branch leaves this
        // field alone.
        r.accountNum = QStringLiteral("C0001");
        r.emails[0] = QStringLiteral("ana@example.org");
        r.lines[0].reader = QStringLiteral("D001");
        r.lines[0].readerFee = QStringLiteral("150.00");
        r.lines[0].pf = QStringLiteral("D004");
        r.lines[0].pfFee = QStringLiteral("80.00");
        r.lines.push_back(examLine(2, QStringLiteral("XR"), QStringLiteral("XR004"),
                                   QStringLiteral("Lumbosacral Spine"), QStringLiteral("1"),
                                   QStringLiteral("650.00")));
    }
    // Tied to XR001, the exam of the first line in both branches.
    r.supplies = {{QStringLiteral("XR"), QStringLiteral("SY01"), QStringLiteral("Syringe"),
                   QStringLiteral("2"), QStringLiteral("CS1"), QStringLiteral("INV1"),
                   QStringLiteral("XR001")}};
    return r;
}

// The builders here put nothing into these six tables, so on otherwise empty ones the result
// before a save is "0|0|0|0|0|0". The counts run on `db` itself, so a FailAtStatement still alive
// records them and may fail one of them.
QString savedCounts(platform::Connection &db)
{
    QStringList counts;
    for (const char *table :
         {"RADIOLOGY..tbRadiologyRequests", "RADIOLOGY..tbXRRequest", "BILLING..tbBillDailyBill",
          "BILLING..tbBillOPDailyOut", "INVENTORY..tbInvStockCard", "BILLING..tbCashAssessment"})
        counts << db.Execute(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).Text(0);
    return counts.join(QLatin1Char('|'));
}

namespace {
// 547 is the number SQL Server gives a constraint conflict.
[[noreturn]] void fail(const QString &sql)
{
    throw platform::DbError(547, QStringLiteral("The statement conflicted with a constraint."), sql);
}
} // namespace

// The text is added before the test, so the list's size is the statement's 1-based position. With
// failAt 3, two statements run, the third throws, and later ones run again because the size has
// moved past 3. The size is at least 1 here, so 0 never matches.
FailAtStatement::FailAtStatement(platform::Connection &db, int failAt) : db_(db)
{
    db_.SetStatementHook([this, failAt](const QString &sql) {
        texts << sql;
        if (texts.size() == failAt) fail(sql);
    });
}

// Nothing is switched off after a match, so each later statement containing the text fails as
// well. The comparison is case-sensitive.
FailAtStatement::FailAtStatement(platform::Connection &db, const QString &failing) : db_(db)
{
    db_.SetStatementHook([this, failing](const QString &sql) {
        texts << sql;
        if (sql.contains(failing)) fail(sql);
    });
}

// The hook holds `this` and must not outlive the object. It is cleared, not replaced by an earlier
// one, so keep one of these per connection at a time.
FailAtStatement::~FailAtStatement()
{
    db_.SetStatementHook({});
}

// The ports keep only a pointer to the caller's fund; every other port stays at its default.
charges::SaveOutcome saveRequest(const charges::RequestSnapshot &request, RecordingFund &fund)
{
    charges::SavePorts ports;
    ports.fund = &fund;
    return charges::SaveRequest(request, ports);
}

// Values come in the order the statement returns them, so a test expecting "XR001,XR004" needs an
// ORDER BY. No rows give an empty string, as does a single row with empty text.
QString column(platform::Connection &db, const QString &sql)
{
    QStringList values;
    for (platform::Recordset rs = db.Execute(sql); !rs.Eof(); rs.MoveNext())
        values << rs.Text(0);
    return values.join(QLatin1Char(','));
}

} // namespace rows

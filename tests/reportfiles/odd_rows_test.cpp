// The department's documents and lists printed over odd rows made here in
// the demo department on either server, each file filled as its caller
// fills it and read back as it prints: a patient, a doctor, a walk-in and
// an employee stored with the backtick the entry windows put for an
// apostrophe, each printed with the apostrophe; an exam cancelled after it
// was charged (its request marked, its charge reversed on the bill), a cash
// line revoked and a booking cancelled, each shown for what it is and
// counted in no total.
//
// The day of 6 May 2031, on Priya D'Souza's out-patient visit 0DD001OPD,
// requested by Dr. Liam O'Hara:
//
//   slip C0DD1X   XR001 Chest PA            350.00   stands
//                 XR004 Lumbosacral Spine   715.00   cancelled
//   assessment    XR001 Chest PA            350.00   unpaid      walk-in Sean O'Neil
//   A0DD01        XR004 Lumbosacral Spine   715.00   revoked
//   bookings      XR001 Chest PA  (stands), XR004 (cancelled)
#include "support/demo_on_server.h"
#include "support/report_text.h"

#include "platform/report/report.h"
#include "unitrequests/statements.h"

#include <QRegularExpression>

namespace {

class OddRowsPrinted : public ::testing::TestWithParam<Server> {
protected:
    void SetUp() override
    {
        db = place.open(GetParam());
        for (
            const char *sql : {
                "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, "
                "BirthDate, "
                "PatientClass, AccountNum) VALUES ('H0DD01', 'D`SOUZA', 'PRIYA', 'REYES', 'F', '1990-01-31', "
                "'P', 'C0001')",
                "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AccountNum, RegDate, DoctorID1, "
                "RateType, OPDStatus, PatientClass) VALUES ('0DD001OPD', 'H0DD01', 'C0001', '2031-05-06 "
                "08:00:00', 'D0DD1', 'C', 'A', 'P')",
                "INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, Title, Lastname, Firstname, Middlename) "
                "VALUES "
                "('D0DD1', 'M.D.', 'O`HARA', 'LIAM', '')",
                "INSERT INTO PASSWORD..tbPasswordMain (EmployeeID, LastName, FirstName, Status) VALUES "
                "('9DD1', 'O`BRIEN', 'KEVIN', 'A')",
                "INSERT INTO RADIOLOGY..tbRadiology_UserLogin (EmployeeID, LogInDate, Remarks) VALUES "
                "('9DD1', '2031-05-06 08:00:00', 'Log in')",
                "INSERT INTO RADIOLOGY..tbRadInterpretations (Code, RevenueID, Description, Normal, "
                "ExamCode, "
                "Gender, RadCode) VALUES ('ODD1', 'XR', 'Clear chest', '1', 'XR001', 'F', 'D0DD1')",
                "INSERT INTO RADIOLOGY..tbRadioSchedule (RevenueID, IDNum, Status, ExamDate, ExamTime, "
                "HospNum, "
                "RefNum, ItemID, UserID, DoctorID, isportable, DateSaved) VALUES ('XR', '0DD001OPD', '', "
                "'2031-05-06 00:00:00', '08:00:00 AM', 'H0DD01', 'C0DD1X', 'XR001', '2001', 'D0DD1', 0, "
                "'2031-05-05 08:00:00'), ('XR', '0DD001OPD', 'C', '2031-05-06 00:00:00', '09:00:00 AM', "
                "'H0DD01', 'C0DD1X', 'XR004', '2001', 'D0DD1', 0, '2031-05-05 08:00:00')",
                "INSERT INTO BUILD_FILE..tbCoXrayExam (XrayExamID, Description, RateA, RateB, Status) VALUES "
                "('XR0DD', 'Retired view', 100, 110, 'I')",
                "INSERT INTO RADIOLOGY..tbRadCreditMemo (UserID, CsNum, ItemID, ItemDesc, RevenueID, Amount, "
                "Quantity, ORNum) VALUES ('2001', 'C0DD1X', 'XR004', 'Lumbosacral Spine', 'XR', 715, 1, "
                "'OR0DD1')",
                "INSERT INTO BILLING..tbCashAssessment (RefNum, AssessNum, Gtype, Name, TransDate, "
                "RevenueID, "
                "ItemID, Quantity, Amount, UserID, IDNum, HospNum, DoctorID, DoctorName, DepartmentID, "
                "isDoctorFee, RecordStatus, Reason, DateEntered) VALUES ('A0DD01', 'A0DD01', '2', 'O`NEIL, "
                "SEAN', '2031-05-06 10:00:00', 'XR', 'XR001', 1, 350, '2001', 'ASSESS', 'CASH', '0', "
                "'Dr. O`Hara', 'XR', '0', '', 'Patient`s cough', '2031-05-06 10:00:00'), ('A0DD01', "
                "'A0DD01', "
                "'2', 'O`NEIL, SEAN', '2031-05-06 10:00:00', 'XR', 'XR004', 1, 715, '2001', 'ASSESS', "
                "'CASH', "
                "'0', 'Dr. O`Hara', 'XR', '0', 'R', 'Patient`s cough', '2031-05-06 10:00:00')",
            })
            db->Execute(QString::fromLatin1(sql));
        const struct {
            const char *request, *code, *exam, *amount;
        } lines[] = {{"8990001", "XR001", "Chest PA", "350"},
                     {"8990002", "XR004", "Lumbosacral Spine", "715"}};
        for (const auto &l : lines) {
            db->Execute(
                QStringLiteral("INSERT INTO RADIOLOGY..tbXRRequest (RequestNum, RevenueID, RefNum, "
                               "HospNum, IdNum, Code, Description, TransDate, RequestDoctorCode, "
                               "LastName, FirstName, MiddleName, Sex, Quantity, Amount, UserID, swfin, "
                               "issupply, ImagingReason) VALUES ('%1', 'XR', 'C0DD1X', 'H0DD01', "
                               "'0DD001OPD', '%2', '%3', '2031-05-06 09:00:00', 'D0DD1', 'D`SOUZA', "
                               "'PRIYA', 'REYES', 'F', 1, %4, '2001', 'X', '0', 'Patient`s back pain')")
                    .arg(QLatin1String(l.request), QLatin1String(l.code), QLatin1String(l.exam),
                         QLatin1String(l.amount)));
            db->Execute(QStringLiteral("INSERT INTO RADIOLOGY..tbRadioRequestDetails (RequestNum, RevenueID) "
                                       "VALUES ('%1', 'XR')")
                            .arg(QLatin1String(l.request)));
            db->Execute(
                QStringLiteral("INSERT INTO BILLING..tbBillOPDailyOut (IDNum, HospNum, RefNum, "
                               "RevenueID, ItemID, Description, Quantity, Amount, TransDate, UserID, "
                               "DrCr, RequestNum) VALUES ('0DD001OPD', 'H0DD01', 'C0DD1X', 'XR', '%1', "
                               "'%2', 1, %3, '2031-05-06 09:00:00', '2001', 'D', '%4')")
                    .arg(QLatin1String(l.code), QLatin1String(l.exam), QLatin1String(l.amount),
                         QLatin1String(l.request)));
        }
        db->Execute(unitrequests::sql::OutCancellation("2", "8990002", "0DD001OPD", "XR004", "715", "C0DD1X",
                                                       "2001", "XR"));
        db->Execute(
            "INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, ReferenceNum, idnum, HospNum, "
            "ItemID, ItemDescription, Revenueid, RequestType, RecordStatus, Quantity, Amount, "
            "RequestDate, Reason, StationID, UserID, DoctorID) VALUES ('NR0DD1', 'NR0DD1', '0DD001OPD', "
            "'H0DD01', 'XR001', 'Chest PA', 'XR', 'XR', '', 1, 350, '2031-05-06 07:30:00', 'Patient`s "
            "fever', '2W', 'N001', 'D0DD1')");
    }

    QString scalar(const QString &sql)
    {
        platform::Recordset rs = db->Execute(sql);
        return rs.Eof() ? QString() : rs.Text(0);
    }

    DemoOnServer place;
    std::shared_ptr<platform::Connection> db;
};

struct Case {
    const char *file;
    QStringList values; // by position, as the file's caller gives them
    QStringList shown;  // lines or parts of lines the page prints (blanks made one)
    QStringList absent; // what it does not print
};

TEST_P(OddRowsPrinted, EachFilePrintsTheNamesWithTheirApostrophesAndTotalsWhatStands)
{
    const QString hosp = QStringLiteral("Quillmere Medical Center");
    const QString addr = QStringLiteral("12 River Road");
    // The department's exams still offered, by the price list's status.
    const QString offered =
        scalar("SELECT COUNT(*) FROM BUILD_FILE..tbCoXrayExam WHERE ISNULL(Status, 'A') = 'A'");
    const Case cases[] = {
        // The cost-centre slip of the visit, and the cash slip of the walk-in.
        {"ChargeSlip.rpt",
         {"C0DD1X", "COST CENTER SLIP", "XR", "D'SOUZA, PRIYA", "", "0DD001OPD"},
         {"XR001 Chest PA 1.00 350.00", "XR004 Lumbosacral Spine 1.00 CANCELLED", "TOTAL 350.00"},
         {"715.00", "1,065.00"}},
        {"ChargeSlip.rpt",
         {"A0DD01", "CASH", "XR"},
         {"O'NEIL, SEAN", "XR001 Chest PA 1.00 350.00", "TOTAL 350.00"},
         {"Lumbosacral", "1,065.00"}},
        // The request forms.
        {"RadioConsultation_Version2.rpt",
         {"C0DD1X", "XR", hosp, addr, "", "Clerk", "H0DD01"},
         {"D'SOUZA, PRIYA REYES", "Patient's back pain", "XR001 Chest PA 1.00",
          "XR004 Lumbosacral Spine - CANCELLED 1.00"},
         {}},
        {"RadioNurseRequest.rpt",
         {"XR", "C0DD1X", "XR001"},
         {"D'SOUZA, PRIYA REYES", "Patient's back pain"},
         {}},
        {"PushContrast.rpt", {"C0DD1X", "XR", hosp, addr, "", "Clerk"}, {"D'SOUZA, PRIYA"}, {}},
        {"RadioConsultation.rpt", {hosp, addr, "", "NR0DD1"}, {"D'SOUZA, PRIYA", "O'HARA"}, {}},
        {"RadioConsultationByIdNum.rpt",
         {hosp, addr, "", "XR", "NR0DD1", ""},
         {"D'SOUZA, PRIYA", "O'HARA"},
         {}},
        {"PrintAllPending.rpt", {"0", "XR"}, {"NR0DD1 0DD001OPD D'SOUZA, PRIYA"}, {}},
        {"RadioConsultationChargedCash.rpt",
         {"A0DD01", "XR", hosp, addr, ""},
         {"O'NEIL, SEAN", "Dr. O'Hara", "Patient's cough", "XR001 Chest PA"},
         {"Lumbosacral"}},
        // A quotation is revoked as it is printed: its lines are read
        // whatever their status, and estimated together.
        {"RequestforQuote.rpt",
         {"A0DD01", "ASSESS", "XR", addr, hosp, "Clerk", "0"},
         {"O'NEIL, SEAN", "Dr. O'Hara", "ESTIMATED TOTAL 1,065.00"},
         {}},
        // The cashier's lists of assessments.
        {"ReportAssessmentAll.RPT",
         {"A", "2031-05-06", "2031-05-06", "XR", hosp, addr},
         {"A0DD01 O'NEIL, SEAN", "XR004 Lumbosacral Spine 715.00 REVOKED", "TOTAL 350.00"},
         {"1,065.00"}},
        {"ReportAssessmentUnPaid.rpt",
         {"X", "2031-05-06", "2031-05-06", "XR", hosp, addr},
         {"O'NEIL, SEAN"},
         {}},
        // The stay's ledger of requests.
        {"PatientLedger.rpt",
         {"O", "0DD001OPD", hosp, addr, "Patient Ledger", "D'SOUZA, PRIYA", "", "", "C0001", "", "H0DD01", "",
          "", ""},
         {"C0DD1X XR001 Chest PA 1.00 350.00"},
         {"Lumbosacral", "1,065.00"}},
        // The doctor's contribution: his standing request of the day.
        {"Report_DoctorsContribution.rpt",
         {hosp, addr, "2031-05-06", "2031-05-06", "XR"},
         {"O'HARA, LIAM", "D'SOUZA, PRIYA"},
         {"715.00", "1,065.00"}},
        {"Report_Schedule.rpt",
         {"XR", "05/06/2031", "05/06/2031", hosp, addr},
         {"D'SOUZA, PRIYA", "O'HARA", "Exams booked: 1"},
         {"Lumbosacral"}},
        {"CodedInterpretation.rpt", {hosp, addr, "XR", "ODD1"}, {"O'HARA", "Templates: 1"}, {}},
        {"ListExams.rpt", {"X-Ray", addr, "XR", "0", hosp}, {"Examinations: " + offered}, {"Retired view"}},
        {"RadFormRefund.rpt",
         {"D'SOUZA, PRIYA", "Clerk", addr, "2001", "", "", "CM0DD1", "OR0DD1"},
         {"C0DD1X XR004 Lumbosacral Spine 1.00 715.00"},
         {}},
        {"listuserlogs.rpt",
         {"1", "", "2031-05-06", "2031-05-06", "", "", hosp, addr},
         {"9DD1", "O'BRIEN, KEVIN", "Entries listed: 1"},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((QLatin1String(c.file) + QLatin1Char(' ') + c.values.value(0)).toStdString());
        platform::ReportEngine engine(db.get());
        auto report = engine.OpenReport(QStringLiteral(RAD_SOURCE_DIR "/runtime/Reports/") + c.file);
        report->SetHospitalName(hosp);
        for (int p = 0; p < c.values.size(); ++p)
            report->ParameterFields(p + 1).SetCurrentValue(c.values[p]);
        const QString text =
            reporttext::ReportText(*report).replace(QRegularExpression(QStringLiteral("[ \\t]+")), " ");
        EXPECT_FALSE(text.contains(QLatin1Char('`'))) << text.toStdString();
        for (const QString &s : c.shown)
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << " not in\n" << text.toStdString();
        for (const QString &s : c.absent)
            EXPECT_FALSE(text.contains(s)) << s.toStdString() << " in\n" << text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, OddRowsPrinted, EitherServer(), ServerName);

} // namespace

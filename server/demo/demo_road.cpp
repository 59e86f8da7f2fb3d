// The patients the request windows are shown with: in-patients and
// out-patients of fixed numbers given the roles of a priced, marked-up and
// saved request (room classes, cash basis, HMO and company accounts,
// business class, emergency and foundation patients), their ward requests,
// schedules and histories, a paid receipt, and a few requests already saved
// through the server's own saving procedures. server/demo/README.md lists
// who plays which role.

#include "server/demo/demo_people.h"

#include "platform/vb/wall_clock.h"
#include "server/dialect/dialect.h"
#include "server/engine/server.h"

#include "platform/database/database.h"

#include <QStringList>

namespace server::demo {

namespace {

// Turns a value into an SQL literal that can be spliced into statement text. Amounts, flags and
// the bare word NULL are spliced without it, and at() has already applied it, so its result must
// not be wrapped a second time.
QString sql(const QString &value)
{
    return platform::SqlLiteral(value);
}

// Holds one session and one fixed instant for the whole load, and the steps pass data to each
// other through the database tables rather than through fields. Helper lookups read patients,
// exams and doctors that must already be in the database, because a missing one yields an empty
// string and the row is still written with it.
class Road {
public:
    Road(Session &session, const QDateTime &now) : session_(session), now_(now) {}

    // Takes the first column of the first row of the first result set and ignores the rest. No
    // result set and no row both give an empty string, so a caller cannot tell a missing record
    // from a blank value.
    QString text(const QString &tsql)
    {
        const auto sets = session_.execute(tsql);
        if (sets.empty() || sets.front().rows.empty()) return {};
        return platform::valueText(sets.front().rows.front().front());
    }
    // For statements whose answer is not needed; any rows that come back are dropped. Use text()
    // when a value has to be read.
    void run(const QString &tsql) { session_.execute(tsql); }
    // Looks in both patient tables, so callers need not know whether the number is an admission or
    // a registration. The single arg() call fills both places marked %1. A number in neither table
    // gives an empty string.
    QString hospOf(const QString &idNum)
    {
        return text(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = %1 UNION ALL "
                                   "SELECT HospNum FROM PATIENT_DATA..tbOutPatient WHERE IDNum = %1")
                        .arg(sql(idNum)));
    }
    // Counts back from the fixed now_, not from the running clock, so rows given the same offset
    // carry the same time. For example, at(25) is now_ minus 1500 seconds. The result is already a
    // literal and goes into the statement as it is.
    QString at(int minutesAgo) const { return sql(dialect::storageText(now_.addSecs(-60 * minutesAgo))); }

    void roles();
    void wardRequests();
    void schedules();
    void histories();
    void billing();
    void savedRequests();
    void resultEntryPatient();

private:
    // An empty amount means the ward set no price and is stored as NULL; otherwise the text goes
    // in unquoted and must be a valid SQL number.
    void ward(const QString &idNum, const QString &requestNum, const QString &section, const QString &item,
              const QString &station, bool stat, bool portable, const QString &amount, const QString &doctor,
              const QString &reason, int minutesAgo);
    QString drawSlip(const QString &form, const QString &section, bool inPatient, const QString &suffix);

    // Borrowed, not owned: the session must outlive this object, which loadRoadDemo() keeps only
    // for the length of its own call.
    Session &session_;
    QDateTime now_;
};

// Admissions 100001 to 100015 and registrations 000001OPD to 000016OPD play
// fixed roles: they are made plain first (no account, no emergency, no
// foundation), then given their role.
void Road::roles()
{
    // This reset has to run before the role updates below, since it would wipe the accounts,
    // emergency numbers and foundation marks they set. The IDs are compared as quoted text, and
    // the range works because the numbers in it have equal length.
    run(QStringLiteral(
        "UPDATE PATIENT_DATA..tbPatient SET AccountNum = NULL, AdmissionType = 'REG', ERNum = NULL, "
        "Merovin = 0, PatientClass = 'P' WHERE IDNum BETWEEN '100001' AND '100015'"));
    // The zero padding keeps text order the same as number order, so 000001OPD to 000016OPD covers
    // the sixteen registrations. BusinessClass is cleared here as well, because only the
    // out-patient table is given one below.
    run(QStringLiteral(
        "UPDATE PATIENT_DATA..tbOutPatient SET AccountNum = NULL, ERNum = NULL, Merovin = 0, "
        "BusinessClass = NULL, PatientClass = 'P' WHERE IDNum BETWEEN '000001OPD' AND '000016OPD'"));
    // Opens each of the section flags and turns the cash question off for all fifteen admissions.
    // The update for 100003 further down then closes three of the flags again, so it must stay
    // after this one.
    run(QStringLiteral(
        "UPDATE PATIENT_DATA..tbPatient2 SET OkeyCT = 1, OkeyXRay = 1, OkeyUltra = 1, OkeyMRI = 1, "
        "OkeyMM = 1, OkeyOB = 1, OkeyNU = 1, AskCashbasis = '0' WHERE IDNum BETWEEN '100001' AND '100015'"));
    // Rate class O.
    run(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = '501' WHERE IDNum = '100031'"));
    // On the cash basis for X-ray, CT and OB ultrasound.
    run(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET OkeyXRay = 0, OkeyCT = 0, OkeyOB = 0, "
                       "AskCashbasis = '1' WHERE IDNum = '100003'"));
    // HMO and company accounts.
    const QStringList accounts = {QStringLiteral("100004=H0001"),    QStringLiteral("100005=H0002"),
                                  QStringLiteral("100006=C0001"),    QStringLiteral("000004OPD=H0001"),
                                  QStringLiteral("000005OPD=H0002"), QStringLiteral("000007OPD=C0001")};
    // Each entry is "patient=account". 000004OPD=H0001 splits into the ID 000004OPD and the
    // account H0001, and the OPD ending sends the update to tbOutPatient; 100004 has no such
    // ending and goes to tbPatient.
    for (const QString &pair : accounts) {
        const QString id = pair.section(QLatin1Char('='), 0, 0);
        const QString account = pair.section(QLatin1Char('='), 1, 1);
        const QString table =
            id.endsWith(QLatin1String("OPD")) ? QStringLiteral("tbOutPatient") : QStringLiteral("tbPatient");
        run(QStringLiteral("UPDATE PATIENT_DATA..%1 SET AccountNum = %2 WHERE IDNum = %3")
                .arg(table, sql(account), sql(id)));
        // The account is also written to the patient's master record, found through the hospital
        // number, so that the visit and the master agree.
        run(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET AccountNum = %1 WHERE HospNum = %2")
                .arg(sql(account), sql(hospOf(id))));
    }
    // A company's executive programme.
    run(QStringLiteral(
        "UPDATE PATIENT_DATA..tbOutPatient SET BusinessClass = 'AA' WHERE IDNum = '000008OPD'"));
    // Through the emergency room.
    run(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AdmissionType = 'ER', ERNum = 'ER100007' "
                       "WHERE IDNum = '100007'"));
    // For a registration the emergency number alone carries the role; the admission above also
    // gets an AdmissionType. Both patients return in wardRequests() with X-ray requests sent from
    // the ER station.
    run(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET ERNum = 'ER-9' WHERE IDNum = '000009OPD'"));
    // Foundation-sponsored.
    run(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET Merovin = 1 WHERE IDNum = '100008'"));
    run(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET Merovin = 1 WHERE IDNum = '000010OPD'"));
    // Cleared for discharge in X-ray: no more X-ray charges.
    run(QStringLiteral("INSERT INTO RADIOLOGY..tbRadioClearance (IDNum, RevenueID, RecordStatus, ClearedBy, "
                       "ClearedDate) VALUES ('100014', 'XR', 1, '2001', %1)")
            .arg(at(120)));
}

// Inserts one exam of a ward request. A request of several exams is made by calling this once per
// exam with the same requestNum, which goes into both ReferenceNum and RequestNum. RecordStatus
// starts empty, so a case that needs another status updates the row afterwards.
void Road::ward(const QString &idNum, const QString &requestNum, const QString &section, const QString &item,
                const QString &station, bool stat, bool portable, const QString &amount,
                const QString &doctor, const QString &reason, int minutesAgo)
{
    // The description is copied from the exam list into the request row. An item that is not
    // listed under this section gives an empty description, not an error.
    const QString description = text(QStringLiteral("SELECT Description FROM RADIOLOGY..tbBillExamListing "
                                                    "WHERE RevenueID = %1 AND ItemID = %2")
                                         .arg(sql(section), sql(item)));
    // QString::arg takes at most nine strings in one call, so the fourteen values go in two
    // groups: the first fills %1 to %9 and the second %10 to %14. The second call scans text the
    // first has already filled in, so a reason or station holding a percent sign followed by a
    // digit would be taken for a marker.
    run(QStringLiteral(
            "INSERT INTO STATION..tbNurseCommunicationFile (ReferenceNum, idnum, HospNum, ItemID, "
            "Revenueid, RequestType, RecordStatus, Quantity, Amount, RequestDate, Reason, StationID, "
            "UserID, RequestNum, Remarks, Stat, isportable, DoctorID, ItemDescription) "
            "VALUES (%1, %2, %3, %4, %5, 'RX', '', 1, %6, %7, %8, %9, 'NURSE1', %1, %10, %11, %12, %13, %14)")
            .arg(sql(requestNum), sql(idNum), sql(hospOf(idNum)), sql(item), sql(section),
                 amount.isEmpty() ? QStringLiteral("NULL") : amount, at(minutesAgo), sql(reason),
                 sql(station))
            .arg(sql(stat ? QStringLiteral("For STAT reading, please.") : QString()),
                 sql(stat ? QStringLiteral("Y") : QStringLiteral("N")),
                 portable ? QStringLiteral("1") : QStringLiteral("0"), sql(doctor), sql(description)));
}

// Ward requests waiting for the request windows. The six the worklist demo
// made get their request numbers and doctors; then, per section, a STAT one
// from the emergency room, a portable one, one of two exams, one the ward
// priced itself and one from the ICU, for admissions and registrations.
void Road::wardRequests()
{
    // Rows without a request number are the ones made earlier. They must be numbered before the
    // log book copy at the end of this method, which skips rows whose RequestNum is NULL. The
    // column order here is what row.at(0) to row.at(3) rely on below.
    const auto made =
        session_.execute(QStringLiteral("SELECT ID, idnum, Revenueid, ItemID FROM "
                                        "STATION..tbNurseCommunicationFile WHERE RequestNum IS NULL"));
    // With no such rows the loop does nothing. The doctor is looked up among admissions only, so a
    // row whose patient is not in tbPatient would get an empty DoctorID.
    for (const auto &row : made.front().rows) {
        const QString id = platform::valueText(row.at(1));
        run(QStringLiteral(
                "UPDATE STATION..tbNurseCommunicationFile SET RequestNum = ReferenceNum, Stat = 'N', "
                "isportable = 0, Remarks = '', DoctorID = %1, ItemDescription = %2 WHERE ID = %3")
                .arg(sql(text(
                         QStringLiteral("SELECT AttendingDR1 FROM PATIENT_DATA..tbPatient WHERE IDNum = %1")
                             .arg(sql(id)))),
                     sql(text(
                         QStringLiteral("SELECT Description FROM RADIOLOGY..tbBillExamListing WHERE "
                                        "RevenueID = %1 AND ItemID = %2")
                             .arg(sql(platform::valueText(row.at(2))), sql(platform::valueText(row.at(3)))))),
                     platform::valueText(row.at(0))));
    }
    ward(QStringLiteral("100009"), QStringLiteral("NR8001"), QStringLiteral("XR"), QStringLiteral("XR002"),
         QStringLiteral("ER"), true, false, {}, QStringLiteral("D004"),
         QStringLiteral("Chest pain, rule out effusion"), 25);
    ward(QStringLiteral("100010"), QStringLiteral("NR8002"), QStringLiteral("XR"), QStringLiteral("XR003"),
         QStringLiteral("2W"), false, true, {}, QStringLiteral("D005"), QStringLiteral("Fall from bed"), 40);
    // This call and the next make one request, NR8003, with two ultrasound exams. Number, patient,
    // station, doctor and time are repeated exactly so that the two rows belong together.
    ward(QStringLiteral("100011"), QStringLiteral("NR8003"), QStringLiteral("US"), QStringLiteral("US001"),
         QStringLiteral("2W"), false, false, {}, QStringLiteral("D006"), QStringLiteral("Abdominal pain"),
         55);
    ward(QStringLiteral("100011"), QStringLiteral("NR8003"), QStringLiteral("US"), QStringLiteral("US003"),
         QStringLiteral("2W"), false, false, {}, QStringLiteral("D006"), QStringLiteral("Abdominal pain"),
         55);
    // The amount 6000 is passed here, so this row carries the ward's own price where the requests
    // above store NULL.
    ward(QStringLiteral("100012"), QStringLiteral("NR8004"), QStringLiteral("CT"), QStringLiteral("CT003"),
         QStringLiteral("2W"), false, false, QStringLiteral("6000"), QStringLiteral("D007"),
         QStringLiteral("Persistent cough"), 70);
    ward(QStringLiteral("100061"), QStringLiteral("NR8005"), QStringLiteral("XR"), QStringLiteral("XR001"),
         QStringLiteral("ICU"), false, true, {}, QStringLiteral("D009"),
         QStringLiteral("Post intubation check"), 15);
    ward(QStringLiteral("000011OPD"), QStringLiteral("NR8101"), QStringLiteral("XR"), QStringLiteral("XR001"),
         QStringLiteral("ER"), true, false, {}, QStringLiteral("D010"),
         QStringLiteral("Difficulty of breathing"), 20);
    ward(QStringLiteral("000012OPD"), QStringLiteral("NR8102"), QStringLiteral("XR"), QStringLiteral("XR004"),
         QStringLiteral("ER"), false, true, {}, QStringLiteral("D004"),
         QStringLiteral("Low back pain after lifting"), 35);
    ward(QStringLiteral("000013OPD"), QStringLiteral("NR8103"), QStringLiteral("US"), QStringLiteral("US002"),
         QStringLiteral("ER"), false, false, {}, QStringLiteral("D005"),
         QStringLiteral("Right upper quadrant pain"), 50);
    // Second exam of NR8103. The reason is kept per row, so it may differ from that of the first
    // exam while the request number stays the same.
    ward(QStringLiteral("000013OPD"), QStringLiteral("NR8103"), QStringLiteral("US"), QStringLiteral("US005"),
         QStringLiteral("ER"), false, false, {}, QStringLiteral("D005"), QStringLiteral("Breast mass"), 50);
    ward(QStringLiteral("000014OPD"), QStringLiteral("NR8104"), QStringLiteral("CT"), QStringLiteral("CT001"),
         QStringLiteral("ER"), false, false, QStringLiteral("4200"), QStringLiteral("D006"),
         QStringLiteral("Head trauma"), 65);
    // The X-ray list's own cases, numbered by the section: a STAT request of
    // an admission through the emergency room, an out-patient's from the
    // emergency room, one whose form was printed, and a ward credit memo
    // ("00") to recognise.
    ward(QStringLiteral("100007"), QStringLiteral("XR9001"), QStringLiteral("XR"), QStringLiteral("XR002"),
         QStringLiteral("ER"), true, false, {}, QStringLiteral("D004"), QStringLiteral("Blunt chest trauma"),
         30);
    ward(QStringLiteral("000009OPD"), QStringLiteral("XR9002"), QStringLiteral("XR"), QStringLiteral("XR003"),
         QStringLiteral("ER"), false, false, {}, QStringLiteral("D005"), QStringLiteral("Ankle sprain"), 45);
    ward(QStringLiteral("100015"), QStringLiteral("XR9003"), QStringLiteral("XR"), QStringLiteral("XR004"),
         QStringLiteral("3E"), false, false, {}, QStringLiteral("D006"), QStringLiteral("Back pain"), 60);
    // ward() writes an empty RecordStatus, so the printed state is set afterwards. It has to
    // happen before the log book insert, which copies RecordStatus and would otherwise record the
    // request as not printed.
    run(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'P' "
                       "WHERE RequestNum = 'XR9003'"));
    // The credit is a negative amount, -350, with the item code "00" in place of an exam. The
    // update that follows replaces whatever description ward() found for that code.
    ward(QStringLiteral("100016"), QStringLiteral("XR9004"), QStringLiteral("XR"), QStringLiteral("00"),
         QStringLiteral("3E"), false, false, QStringLiteral("-350"), QStringLiteral("D006"),
         QStringLiteral("Credit for a repeated film"), 75);
    run(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET ItemDescription = 'WARD CREDIT MEMO' "
                       "WHERE RequestNum = 'XR9004'"));
    // The ward log book follows every request by its number.
    run(QStringLiteral(
        "INSERT INTO STATION..tbNurseLogbook (ReferenceNum, Idnum, Revenueid, ItemID, RequestDate, "
        "RequestNum, RecordStatus) SELECT ReferenceNum, idnum, Revenueid, ItemID, RequestDate, "
        "RequestNum, RecordStatus FROM STATION..tbNurseCommunicationFile WHERE RequestNum IS NOT NULL"));
}

// Booked exams: two X-ray exams of admission 100013, a portable ultrasound of
// 000015OPD and one of its ultrasounds cancelled.
void Road::schedules()
{
    // One row per booked exam. The pointers refer to string literals, and days counts forward from
    // the date of now_: 0 is the same day, 1 the day after.
    struct Booking {
        const char *idNum, *section, *item, *status, *doctor;
        bool portable;
        int days;
    };
    // The two rows of 100013 fall on the day of the load and the two of 000015OPD on the next day.
    // An empty status is a standing booking and "C" the cancelled one, which shares its day and
    // hour with the portable exam.
    const Booking bookings[] = {{"100013", "XR", "XR002", "", "D005", false, 0},
                                {"100013", "XR", "XR004", "", "D005", false, 0},
                                {"000015OPD", "US", "US001", "", "D009", true, 1},
                                {"000015OPD", "US", "US002", "C", "D009", false, 1}};
    for (const Booking &b : bookings) {
        const QString id = QString::fromLatin1(b.idNum);
        // ExamDate is built from the date alone and the hour is kept apart in ExamTime, the same
        // nine o'clock for each booking. DateSaved lies 24 hours before now_, so even the bookings
        // for the same day were saved beforehand. Nine values are the most a single arg() call
        // accepts; a tenth would need a second call.
        run(QStringLiteral(
                "INSERT INTO RADIOLOGY..tbRadioSchedule (RevenueID, IDNum, Status, ExamDate, ExamTime, "
                "HospNum, RefNum, ItemID, UserID, DoctorID, isportable, DateSaved) VALUES (%1, %2, %3, %4, "
                "'09:00:00 AM', %5, 'REFNNUM', %6, '2001', %7, %8, %9)")
                .arg(sql(QString::fromLatin1(b.section)), sql(id), sql(QString::fromLatin1(b.status)),
                     sql(dialect::storageText(platform::WallClock(now_.date().addDays(b.days)))),
                     sql(hospOf(id)), sql(QString::fromLatin1(b.item)), sql(QString::fromLatin1(b.doctor)),
                     b.portable ? QStringLiteral("1") : QStringLiteral("0"), at(24 * 60)));
    }
}

// What the admitting desk wrote for the role patients.
void Road::histories()
{
    // Complaints and diagnoses are parallel arrays: the same index picks both, so they must keep
    // the same length and order. The modulus 6 in the loop below is that length and has to change
    // with them.
    const char *const complaints[] = {
        "Fever and cough for three days", "Abdominal pain",         "Shortness of breath",
        "Headache and dizziness",         "Chest pain on exertion", "Fall at home"};
    const char *const diagnoses[] = {"Community-acquired pneumonia",
                                     "Acute appendicitis, to rule out",
                                     "Congestive heart failure",
                                     "Hypertensive urgency",
                                     "Unstable angina",
                                     "Hip fracture, to rule out"};
    QStringList ids;
    // Gives 100001 to 100013. With 100061 and five registrations added, nineteen patients get a
    // history.
    for (int i = 1; i <= 13; ++i)
        ids << QString::number(100000 + i);
    ids << QStringLiteral("100061");
    // Pads the number to six digits, so 11 becomes 000011OPD, the form the registration numbers
    // have in the patient tables.
    for (int i = 11; i <= 15; ++i)
        ids << QStringLiteral("%1OPD").arg(i, 6, 10, QLatin1Char('0'));
    int n = 0;
    for (const QString &id : ids) {
        // Walks the six texts in turn. 100007 is the seventh patient, so n is 6 and k is 0, fever
        // and pneumonia again; 100061 comes with n at 13 and k at 1, abdominal pain. The surgical
        // reason is filled for k 0, 2 and 4 and the general reason for k 0 and 3, which leaves a
        // mix of filled and empty fields.
        const int k = n++ % 6;
        run(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatientHistory (IDNum, ChiefComplaint, AdmDiagnosis, "
                           "ImagingReason, SurgicalReason, Reason) VALUES (%1, %2, %3, %4, %5, %6)")
                .arg(sql(id), sql(QString::fromLatin1(complaints[k])), sql(QString::fromLatin1(diagnoses[k])),
                     sql(QStringLiteral("Evaluate ") + QString::fromLatin1(complaints[k]).toLower()),
                     sql(k % 2 == 0 ? QStringLiteral("Appendectomy, 2019") : QString()),
                     sql(k % 3 == 0 ? QString::fromLatin1(complaints[k]) : QString())));
    }
}

// A receipt the cashier took for two exams of 000016OPD that no request
// window has charged yet, and the registration a company fund pays.
void Road::billing()
{
    const QString hosp = hospOf(QStringLiteral("000016OPD"));
    // The receipt stores the patient's name as text, so it is composed surname first from the
    // master record at load time and does not follow later changes there.
    const QString name = text(
        QStringLiteral("SELECT %2 FROM PATIENT_DATA..tbMaster WHERE HospNum = %1")
            .arg(sql(hosp), platform::SqlSurnameFirst(QStringLiteral("LastName"), QStringLiteral("FirstName"),
                                                      QStringLiteral("MiddleName"))));
    struct Paid {
        const char *section, *item, *amount;
    };
    // Two exams on one receipt, 520 and 1800, together 2320. Each exam gets a row in both cash
    // tables, tied by the receipt number OR100305, the section and the patient.
    for (const Paid &p : {Paid{"XR", "XR002", "520"}, Paid{"US", "US001", "1800"}}) {
        // Gtype follows the section, 2 for X-ray and 3 for ultrasound, the same codes
        // savedRequests() passes as its first value. %3 appears twice, so TransDate and
        // DateEntered hold the same time, three hours before now_.
        run(QStringLiteral(
                "INSERT INTO BILLING..tbCashAssessment (RefNum, AssessNum, Gtype, Name, TransDate, "
                "RevenueID, "
                "ItemID, Quantity, Amount, UserID, IDNum, HospNum, DoctorID, DepartmentID, RecordStatus, "
                "ORNumber, DateEntered) VALUES ('XR1500', 'XR1500', %1, %2, %3, %4, %5, 1, %6, '2001', "
                "'000016OPD', %7, 'D010', 'XR', '1', 'OR100305', %3)")
                .arg(sql(QLatin1String(p.section) == QLatin1String("XR") ? QStringLiteral("2")
                                                                         : QStringLiteral("3")),
                     sql(name), at(180), sql(QString::fromLatin1(p.section)),
                     sql(QString::fromLatin1(p.item)), QString::fromLatin1(p.amount), sql(hosp)));
        run(QStringLiteral("INSERT INTO BILLING..tbCashCommunication (ORNumber, RevenueID, HospNum, IDNum, "
                           "Amount, Status) "
                           "VALUES ('OR100305', %1, %2, '000016OPD', %3, '')")
                .arg(sql(QString::fromLatin1(p.section)), sql(hosp), QString::fromLatin1(p.amount)));
    }
    // Names the same account, C0001, that roles() gave to 000007OPD; change the two together.
    run(QStringLiteral(
        "INSERT INTO BILLING..tbParsCompany (IDNum, AccountNum) VALUES ('000007OPD', 'C0001')"));
}

// Asks the server for the next slip number and builds the slip from it: an answer of 1234 with the
// suffix X becomes C1234X. Call it once per request and reuse the result, since the slip is what
// links the calls that save one request.
QString Road::drawSlip(const QString &form, const QString &section, bool inPatient, const QString &suffix)
{
    return QStringLiteral("C") +
           text(QStringLiteral("RADIOLOGY..spRadio_DrawChargeSlip %1, %2, %3")
                    .arg(sql(form), sql(section),
                         sql(inPatient ? QStringLiteral("1") : QStringLiteral("0")))) +
           suffix;
}

// Requests saved through the server's saving procedures, as the request
// windows save them: a chest X-ray of admission 100002 read by Dr. Santos,
// its result to be e-mailed; an ultrasound of 000006OPD.
void Road::savedRequests()
{
    const QString hospIn = hospOf(QStringLiteral("100002"));
    const QString slipIn = drawSlip(QStringLiteral("XRAY"), QStringLiteral("XR"), true, QStringLiteral("X"));
    // The price comes from the exam list, so the saved charge follows the listed RateB. The
    // ultrasound further down passes a fixed 1200.00 instead.
    const QString price =
        text(QStringLiteral("SELECT RateB FROM RADIOLOGY..tbBillExamListing WHERE RevenueID = 'XR' "
                            "AND ItemID = 'XR001'"));
    // The values go to the procedure by position, without names, so adding, dropping or moving one
    // shifts all that follow. The list ends up with 36 entries: these 11, then 7, 6, 7 and 5.
    QStringList in = {QStringLiteral("2"),
                      QStringLiteral("100002"),
                      QStringLiteral("XR001"),
                      QStringLiteral("Chest PA"),
                      QStringLiteral("1"),
                      price,
                      hospIn,
                      QStringLiteral("D005"),
                      QStringLiteral("202"),
                      QStringLiteral("2001"),
                      slipIn};
    // Seven flags, the first set to 1 and the other six to 0.
    for (int i = 0; i < 7; ++i)
        in << (i == 0 ? QStringLiteral("1") : QStringLiteral("0"));
    const QString doctorIn =
        text(QStringLiteral("SELECT %1 FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = 'D005'")
                 .arg(platform::SqlSurnameFirst(QStringLiteral("Lastname"), QStringLiteral("Firstname"))));
    in << QString() << doctorIn << QStringLiteral("XR") << QStringLiteral("0") << QStringLiteral("XR")
       << QString();
    // Seven empty values hold their places so that the reason and history after them land in the
    // right parameters.
    for (int i = 0; i < 7; ++i)
        in << QString();
    in << QStringLiteral("Rule out pneumonia") << QStringLiteral("Smoker") << QStringLiteral("0")
       << QStringLiteral("0") << QStringLiteral("D001");
    QStringList quoted;
    for (const QString &v : in)
        quoted << sql(v);
    // Each value is turned into a literal first, numbers included, and only then joined with
    // commas, so a comma inside a value such as the doctor's name does not split it.
    run(QStringLiteral("RADIOLOGY..spRadio_SaveInCharge ") + quoted.join(QLatin1Char(',')));
    // The charge saved above, this doctor's charge and the request below share slipIn, and the
    // 38.50 here is repeated in the request. Change the amount in both places.
    run(QStringLiteral("RADIOLOGY..spRadio_DoctorCharge 'I', %1, '100002', 'D001', '38.50', '2001'")
            .arg(sql(slipIn)));
    run(QStringLiteral(
            "RADIOLOGY..spRadio_SaveRequestOnly 'XR', %1, '100002', 'D001', 'D005', '1', '38.50', '202', %2, "
            "'MD', '2001', '0', '0', '-1'")
            .arg(sql(hospIn), sql(slipIn)));
    // Attaches the e-mail address through the same hospital number and slip, so it belongs to the
    // request just saved.
    run(QStringLiteral("spRadio_SaveEmailAddresses %1, %2, 'results@mail.example', '0'")
            .arg(sql(hospIn), sql(slipIn)));

    const QString hospOut = hospOf(QStringLiteral("000006OPD"));
    const QString slipOut =
        drawSlip(QStringLiteral("ULTRA"), QStringLiteral("US"), false, QStringLiteral("U"));
    // The out-patient procedure takes a different list: there is no exam description or room, and
    // the values end at 37 entries, made of 10, 7, 5, 7 and 8. The in-patient list cannot be
    // reused by swapping the patient.
    QStringList out = {QStringLiteral("3"),    QStringLiteral("000006OPD"), QStringLiteral("US002"),
                       QStringLiteral("1"),    QStringLiteral("1200.00"),   hospOut,
                       QStringLiteral("D010"), QStringLiteral("2001"),      slipOut,
                       QStringLiteral("OPD")};
    for (int i = 0; i < 7; ++i)
        out << QString();
    const QString doctorOut =
        text(QStringLiteral("SELECT %1 FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = 'D010'")
                 .arg(platform::SqlSurnameFirst(QStringLiteral("Lastname"), QStringLiteral("Firstname"))));
    out << QString() << doctorOut << QStringLiteral("0") << QStringLiteral("US") << QString();
    for (int i = 0; i < 7; ++i)
        out << QString();
    out << QStringLiteral("Right upper quadrant pain") << QString() << QStringLiteral("0")
        << QStringLiteral("0") << QString() << QStringLiteral("0") << QStringLiteral("0") << QString();
    // The list still holds the in-patient's quoted values. Without clearing it they would be
    // passed ahead of the out-patient's and every position would be wrong.
    quoted.clear();
    for (const QString &v : out)
        quoted << sql(v);
    run(QStringLiteral("RADIOLOGY..spRadio_SaveOutCharge ") + quoted.join(QLatin1Char(',')));
}

// Joy Miranda's X-rays in every result state (H009504, 8200001 to 8200004)
// were written before the patients: they take her sex and birth date from
// her record, as a saved request does. Her middle name stays missing, as
// requests saved without one have it.
void Road::resultEntryPatient()
{
    // Each subquery must find a single master row for the hospital number. If there is none, Sex
    // and Birthdate become NULL. The list of request numbers keeps other requests of the same
    // patient as they are.
    run(QStringLiteral(
        "UPDATE RADIOLOGY..tbXRRequest SET "
        "Sex = (SELECT Sex FROM PATIENT_DATA..tbMaster WHERE HospNum = 'H009504'), "
        "Birthdate = (SELECT BirthDate FROM PATIENT_DATA..tbMaster WHERE HospNum = 'H009504') "
        "WHERE HospNum = 'H009504' AND RequestNum IN ('8200001', '8200002', '8200003', '8200004')"));
}

} // namespace

// Expects the patients, exam list, doctors and the worklist's ward requests to be loaded already.
// roles() goes first so that 100002 and 000006OPD are back to plain values before their requests
// are saved. Nothing here checks for an earlier load, and the plain inserts would be attempted
// again on a second call.
void loadRoadDemo(Session &session, const QDateTime &now)
{
    Road road(session, now);
    road.roles();
    road.wardRequests();
    road.schedules();
    road.histories();
    road.billing();
    road.savedRequests();
    road.resultEntryPatient();
}

} // namespace server::demo

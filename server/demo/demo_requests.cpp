// Demo requests in every section and status (pending, ongoing exam, held in
// result entry, drafted, verified, released, cancelled), dated today and on
// the days before, and ward requests still waiting to be processed.

#include "server/demo/demo_people.h"

#include "platform/vb/wall_clock.h"
#include "server/dialect/dialect.h"
#include "server/engine/server.h"

#include <QStringList>

#include <vector>

namespace server::demo {

// Shared with loadBoardDemo through the extern declaration in the header. Each section needs all
// three exams, as loadRequests goes round them by index; MM has two different ones and repeats the
// first. The table names are put straight into SQL text, so they must be plain identifiers. The
// first three entries also serve the ward requests, so the order matters.
const Section Sections[7] = {
    {"XR",
     "tbXRRequest",
     "tbXRResult",
     "X",
     {"XR001", "XR002", "XR004"},
     {"Chest PA", "Chest PA and Lateral", "Lumbosacral Spine"},
     {350, 520, 650}},
    {"CT",
     "tbCTRequest",
     "tbCTResult",
     "S",
     {"CT001", "CT003", "CT004"},
     {"CT Brain Plain", "CT Chest", "CT Whole Abdomen"},
     {4500, 6500, 9800}},
    {"US",
     "tbULRequest",
     "tbULResult",
     "U",
     {"US001", "US002", "US003"},
     {"Whole Abdomen Ultrasound", "Hepatobiliary Tree", "Kidneys and Bladder"},
     {1800, 1200, 1100}},
    {"MR",
     "tbMRIRequest",
     "tbMRIResult",
     "N",
     {"MR001", "MR002", "MR003"},
     {"MRI Brain Plain", "MRI Lumbar Spine", "MRI Knee"},
     {12000, 13500, 11000}},
    {"MM",
     "tbMammoMaster",
     "tbMammoResult",
     "M",
     {"MM001", "MM002", "MM001"},
     {"Mammography Bilateral", "Mammography Unilateral", "Mammography Bilateral"},
     {2500, 1500, 2500}},
    {"OB",
     "tbOBULRequest",
     "tbOBULResult",
     "W",
     {"OB001", "OB002", "OB003"},
     {"Pelvic Ultrasound", "Biophysical Profile", "Transvaginal Ultrasound"},
     {1000, 1500, 1200}},
    {"NU",
     "tbNucMaster",
     "tbNucLogBook",
     "K",
     {"NU001", "NU002", "NU003"},
     {"Thyroid Scan", "Bone Scan", "Renal Scan"},
     {3500, 6000, 5200}},
};

namespace {

// The fields stand in the order of the columns that both queries in loadRequests select.
struct Patient {
    QString idNum, hospNum, room, doctor, last, first, middle, sex;
    QVariant birth; // the date-time as read, bound back as a date-time
};

// Reads columns by position, so the query must return nine of them in the order used here:
// numbers, room, doctor, the three names, sex and birth date. No rows gives an empty list.
std::vector<Patient> patients(Session &session, const QString &sql)
{
    std::vector<Patient> list;
    auto st = session.prepareNative(sql, {QStringLiteral("PATIENT_DATA")});
    while (st->step()) {
        Patient p;
        p.idNum = st->value(0).toString();
        p.hospNum = st->value(1).toString();
        p.room = st->value(2).toString();
        p.doctor = st->value(3).toString();
        p.last = st->value(4).toString();
        p.first = st->value(5).toString();
        p.middle = st->value(6).toString();
        p.sex = st->value(7).toString();
        p.birth = st->value(8);
        list.push_back(p);
    }
    return list;
}

// Not stored in any column: loadRequests expresses a state through the dates and flags it fills
// in. An ongoing exam has a start and no end, a held one names an employee in isResultOngoing, and
// a drafted one has a result without a verify date.
enum class State { Pending, ExamOngoing, Held, Drafted, Verified, Released, Cancelled };

} // namespace

// Needs the patients to be loaded already, since each request copies its person's details from
// them.
void loadRequests(Session &session, const QDateTime &now)
{
    // Admissions without a discharge date are the current ones. The ordering makes the limit of 40
    // take the same people each time.
    const auto inPatients =
        patients(session, QStringLiteral(
                              "SELECT p.IDNum, p.HospNum, p.RoomID, p.AttendingDR1, m.LastName, m.FirstName, "
                              "m.MiddleName, m.Sex, m.BirthDate FROM PATIENT_DATA.tbPatient p JOIN "
                              "PATIENT_DATA.tbMaster m ON m.HospNum = p.HospNum WHERE p.DcrDate IS NULL "
                              "ORDER BY p.IDNum LIMIT 40"));
    // The constant 'OPD' takes the place of the room, and is how the loop below recognises an
    // out-patient.
    const auto outPatients =
        patients(session, QStringLiteral(
                              "SELECT o.IDNum, o.HospNum, 'OPD', o.DoctorID1, m.LastName, m.FirstName, "
                              "m.MiddleName, m.Sex, m.BirthDate FROM PATIENT_DATA.tbOutPatient o JOIN "
                              "PATIENT_DATA.tbMaster m ON m.HospNum = o.HospNum ORDER BY o.IDNum LIMIT 40"));
    std::vector<Patient> all;
    // Takes the two lists in turn, in-patient then out-patient, so that each section gets both
    // kinds; what is left of the longer list follows at the end.
    for (size_t i = 0; i < std::max(inPatients.size(), outPatients.size()); ++i) {
        if (i < inPatients.size()) all.push_back(inPatients[i]);
        if (i < outPatients.size()) all.push_back(outPatients[i]);
    }
    // Without people there is nobody to make requests for, and the modulo by all.size() below
    // would divide by zero. The appointments are skipped as well.
    if (all.empty()) return;

    // Each section gets one request per entry, eight in all and 56 over the seven sections. The
    // position also sets the exam and the age of the request, so changing the order changes the
    // dates too.
    const State states[] = {State::Pending, State::Pending,  State::ExamOngoing, State::Held,
                            State::Drafted, State::Verified, State::Released,    State::Cancelled};
    // Both numbers run on across the sections, so they stay unique: requests 9000001 to 9000056,
    // with slips from C901X to C956K.
    int requestNo = 9000000;
    int slipNo = 900;
    // Not reset between sections, so with both lists full the 56 requests go to 56 different
    // entries of the 80. With fewer people it starts again from the first.
    size_t next = 0;
    for (const Section &section : Sections) {
        const QString revenue = QString::fromLatin1(section.revenue);
        // A table name cannot be bound as a parameter, so it is put into the text and the
        // statement is prepared once per section. Quantity, UserID and the last two columns are
        // constants, which is why the values bound below are fewer than the columns.
        auto request = session.prepareNative(
            QStringLiteral(
                "INSERT INTO RADIOLOGY.%1 (RequestNum, RevenueID, RefNum, HospNum, IdNum, Code, Description, "
                "TransDate, RoomID, RequestDoctorCode, LastName, FirstName, MiddleName, Birthdate, Sex, "
                "Quantity, Amount, UserID, swfin, CancelReason, CancelDate, CancelledBy, isResultOngoing, "
                "ExamStart, ExamEnd, MSSCLassification, isStat, EmailResult, issupply) "
                "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,1,?,'2001',?,?,?,?,?,?,?,?,?,'0','0')")
                .arg(QLatin1String(section.requestTable)),
            {QStringLiteral("RADIOLOGY")});
        auto result = session.prepareNative(
            QStringLiteral(
                "INSERT INTO RADIOLOGY.%1 (RequestNum, RevenueID, HospNum, Idnum, ItemCode, Interpretation, "
                "Impression, ResultDate, VerifyDate, VerifyByID, isReleased, RadCode, transcribedby, "
                "verifiedby, UserID) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,'2001',?,?)")
                .arg(QLatin1String(section.resultTable)),
            {QStringLiteral("RADIOLOGY")});
        int index = 0;
        for (State state : states) {
            const Patient &p = all.at(next++ % all.size());
            // Goes round the section's three exams: indexes 0, 3 and 6 take the first one.
            const int exam = index % 3;
            const QString requestNum = QString::number(++requestNo);
            const QString refNum = QStringLiteral("C%1%2").arg(++slipNo).arg(QLatin1String(section.suffix));
            // Later entries are older: index 0 is one hour ago, index 4 a day and five hours,
            // index 7 two days and eight hours. The times added to it below are at most an hour
            // and a half.
            const QDateTime when = now.addDays(-(index / 3)).addSecs(-3600 * (index + 1));
            const QString at = dialect::storageText(when);
            const bool cancelled = state == State::Cancelled;
            // Pending and cancelled requests get neither a start nor an end.
            const bool examStarted = state != State::Pending && state != State::Cancelled;
            // swfin is set to 'C' for a cancelled request and left null for the rest;
            // loadBoardDemo later fills in null ones only, so a cancellation stays. The exam
            // starts 15 minutes after the request and ends after 30, except that an ongoing one
            // has no end. The second pending request of each section is the urgent one.
            request->run({requestNum,
                          revenue,
                          refNum,
                          p.hospNum,
                          p.idNum,
                          QString::fromLatin1(section.exams[exam]),
                          QString::fromLatin1(section.descriptions[exam]),
                          at,
                          p.room,
                          p.doctor,
                          p.last,
                          p.first,
                          p.middle,
                          p.birth,
                          p.sex,
                          section.prices[exam],
                          cancelled ? QVariant(QStringLiteral("C")) : QVariant(),
                          cancelled ? QVariant(QStringLiteral("Patient refused the procedure")) : QVariant(),
                          cancelled ? QVariant(dialect::storageText(when.addSecs(1800))) : QVariant(),
                          cancelled ? QVariant(QStringLiteral("2001")) : QVariant(),
                          state == State::Held ? QVariant(QStringLiteral("3001")) : QVariant(),
                          examStarted ? QVariant(dialect::storageText(when.addSecs(900))) : QVariant(),
                          examStarted && state != State::ExamOngoing
                              ? QVariant(dialect::storageText(when.addSecs(1800)))
                              : QVariant(),
                          p.room == QLatin1String("OPD") ? QStringLiteral("P") : QStringLiteral("S"),
                          index == 1 ? QStringLiteral("1") : QStringLiteral("0")});
            // The other states have no result row. Later steps rely on this: a request counts as
            // resulted when its number is found in the result table.
            if (state == State::Drafted || state == State::Verified || state == State::Released) {
                // A released result has been verified too, so it carries the same verify date and
                // employee.
                const bool verified = state != State::Drafted;
                // The ultrasound result verified was e-mailed to the patient
                // without an e-mail charge: the mail marks it '2'.
                const bool mailedFree = state == State::Verified && revenue == QLatin1String("US");
                // The result is dated one hour after the request and verified half an hour later.
                // isReleased is '1' for a released result, '2' for the one mailed free and null
                // otherwise. A draft has a null verify date but empty strings for who verified it.
                result->run({requestNum, revenue, p.hospNum, p.idNum,
                             QString::fromLatin1(section.exams[exam]),
                             QStringLiteral("Findings of %1: no acute abnormality seen.")
                                 .arg(QLatin1String(section.descriptions[exam])),
                             QStringLiteral("Normal study."), dialect::storageText(when.addSecs(3600)),
                             verified ? QVariant(dialect::storageText(when.addSecs(5400))) : QVariant(),
                             verified ? QStringLiteral("3001") : QString(),
                             state == State::Released ? QVariant(QStringLiteral("1"))
                             : mailedFree             ? QVariant(QStringLiteral("2"))
                                                      : QVariant(),
                             QStringLiteral("D001"), verified ? QStringLiteral("3001") : QString(),
                             QStringLiteral("3001")});
            }
            ++index;
        }
    }

    // The image archive holds the images of every exam that was resulted:
    // the worklist marks those rows (with setting 25 through the archive's
    // list).
    for (const Section &section : Sections) {
        // Runs once all results are in, as it finds the requests through them. The request number
        // makes the identifier unique: 9000005 gets 1.2.826.0.1.9000005.
        session
            .prepareNative(
                QStringLiteral("UPDATE RADIOLOGY.%1 SET studyuid = '1.2.826.0.1.' || RequestNum, "
                               "isImageAvailable = '1' WHERE RequestNum IN (SELECT RequestNum FROM "
                               "RADIOLOGY.%2)")
                    .arg(QLatin1String(section.requestTable), QLatin1String(section.resultTable)),
                {QStringLiteral("RADIOLOGY")})
            ->run({});
        // Must follow the update above, which sets the studyuid it selects by. The exams copied
        // here have ended, so each has a date to give.
        session
            .prepareNative(
                QStringLiteral("INSERT INTO RADIOLOGY.tbRIS_ExamList (studyuid, imagestatus, "
                               "procedure_date) SELECT studyuid, '1', ExamEnd FROM RADIOLOGY.%1 WHERE "
                               "studyuid IS NOT NULL")
                    .arg(QLatin1String(section.requestTable)),
                {QStringLiteral("RADIOLOGY")})
            ->run({});
    }

    // Ward requests still waiting (the pending-request poll counts them) and
    // one already processed today.
    auto ward = session.prepareNative(
        QStringLiteral(
            "INSERT INTO STATION.tbNurseCommunicationFile (ReferenceNum, idnum, HospNum, ItemID, Revenueid, "
            "RequestType, RecordStatus, Quantity, Amount, RequestDate, processdate, Reason, StationID, "
            "UserID) "
            "VALUES (?,?,?,?,?,'RX',?,1,?,?,?,?,?,'NURSE1')"),
        {QStringLiteral("STATION")});
    // At most six, fewer when there are fewer in-patients, and only in-patients since these come
    // from a ward. They are numbered NR7000 to NR7005 and take the XR, CT and US sections in turn.
    for (size_t i = 0; i < std::min<size_t>(inPatients.size(), 6); ++i) {
        const Patient &p = inPatients[i];
        const Section &s = Sections[i % 3];
        // The sixth, and so the oldest: the requests lie half an hour apart, from 30 minutes to
        // three hours ago, and this one was processed ten minutes ago. With fewer than six
        // in-patients none is processed.
        const bool processed = i == 5;
        // A waiting request has an empty RecordStatus and a null processdate. Rooms beginning with
        // "I" belong to station ICU; any other room is put under 2W, whatever its floor.
        ward->run({QStringLiteral("NR%1").arg(7000 + int(i)), p.idNum, p.hospNum,
                   QString::fromLatin1(s.exams[0]), QString::fromLatin1(s.revenue),
                   processed ? QStringLiteral("P") : QString(), s.prices[0],
                   dialect::storageText(now.addSecs(-1800 * int(i + 1))),
                   processed ? QVariant(dialect::storageText(now.addSecs(-600))) : QVariant(),
                   QStringLiteral("Rule out pneumonia"),
                   p.room.left(1) == QLatin1String("I") ? QStringLiteral("ICU") : QStringLiteral("2W")});
    }

    // Ultrasound appointments booked for today and tomorrow.
    auto booking = session.prepareNative(
        QStringLiteral(
            "INSERT INTO RADIOLOGY.tbUltraAppointment (PatientName, Procedure, Doctor, AppointmentDate, "
            "Time, "
            "ContactNo, Recordedby, RevenueID, Status, DateRecorded) VALUES (?,?,?,?,?,?,'2001','US','',?)"),
        {QStringLiteral("RADIOLOGY")});
    // Midnight of today: the appointment's date and its time of day are stored in separate
    // columns, the time as text such as "09:30 AM".
    const QDateTime day = platform::WallClock(now.date());
    booking->run({QStringLiteral("O'Neil, Sean"), QStringLiteral("Whole Abdomen Ultrasound"),
                  QStringLiteral("D004"), dialect::storageText(day), QStringLiteral("09:30 AM"),
                  QStringLiteral("09171234567"), dialect::storageText(now.addDays(-2))});
    booking->run({QStringLiteral("Ramos, Liza"), QStringLiteral("Thyroid Ultrasound"), QStringLiteral("D009"),
                  dialect::storageText(day), QStringLiteral("02:00 PM"), QStringLiteral("09187654321"),
                  dialect::storageText(now.addDays(-1))});
    // The one appointment for tomorrow, recorded just now; the two above are for today and were
    // recorded two days ago and yesterday.
    booking->run({QStringLiteral("Garcia, Ben"), QStringLiteral("Kidneys and Bladder"),
                  QStringLiteral("D005"), dialect::storageText(day.addDays(1)), QStringLiteral("10:00 AM"),
                  QStringLiteral("09190001111"), dialect::storageText(now)});
}

} // namespace server::demo

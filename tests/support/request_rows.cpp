/*
 * Inserts the hospital and radiology rows that request tests start from, and reads some back as
 * plain strings. Each function sends its SQL straight through the connection it is given and keeps
 * no state, so a test can combine them freely. Text is quoted through q, and optional values go
 * through orNull; a few numeric arguments enter the statement as they are and must be valid SQL.
 * Most dates are fixed, but a visit's date follows the server's clock.
 */
#include "support/request_rows.h"

#include "platform/database/database.h"
#include "server/dialect/dialect.h"

#include <QStringList>

namespace rows {

namespace {
QString q(const QString &value)
{
    return platform::SqlLiteral(value);
}
QString orNull(const QString &value)
{
    // An empty string becomes the bare word NULL, so the column is null rather than an empty text.
    return value.isEmpty() ? QStringLiteral("NULL") : q(value);
}
} // namespace

void addAdmission(platform::Connection &db, const QString &idNum, const QString &hospNum, const QString &room,
                  const QString &roomClass, const QString &attendingDoctor)
{
    // Several admissions may share a room: it is inserted only when missing, so a later call with
    // another `roomClass` leaves the first class in place. The room's ID also serves as its
    // description.
    db.Execute(
        QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, Description, RoomClassID) SELECT %1, %1, "
                       "%2 WHERE NOT EXISTS (SELECT 1 FROM BUILD_FILE..tbCoRoom WHERE RoomID = %1)")
            .arg(q(room), q(roomClass)));
    db.Execute(
        QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, RoomID, AdmDate, AttendingDR1) "
                       "VALUES (%1, %2, %3, '2026-12-01', %4)")
            .arg(q(idNum), q(hospNum), q(room), orNull(attendingDoctor)));
}

void addVisit(platform::Connection &db, const QString &idNum, const QString &hospNum, const QString &merovin)
{
    // The visit is registered four days before the server's today: 2026-12-08 when its clock says
    // 2026-12-12. `merovin` is not quoted, so it must be a number or another SQL expression.
    db.Execute(
        QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, RegDate, Merovin) VALUES "
                       "(%1, %2, %3, %4)")
            .arg(q(idNum), q(hospNum), q(server::dialect::now().date().addDays(-4).toString(Qt::ISODate)),
                 merovin.isEmpty() ? QStringLiteral("NULL") : merovin));
}

void addWardRequest(platform::Connection &db, const WardRequest &r)
{
    // One arg call takes at most nine strings, so the first fills %1 to %9 and the second %10 to
    // %12. The second pass searches the text already filled in, so the first nine values must not
    // contain a percent sign followed by a digit. Quantity, amount and portable go in unquoted.
    db.Execute(
        QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (idnum, ItemID, Revenueid, Quantity, "
                       "Amount, RequestDate, Reason, RequestNum, Stat, isportable, DoctorID, "
                       "ItemDescription, RecordStatus) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, "
                       "%11, %12, '')")
            .arg(q(r.idNum), q(r.item), q(r.section), r.quantity,
                 r.amount.isEmpty() ? QStringLiteral("NULL") : r.amount, q(r.requestDate), orNull(r.reason),
                 q(r.requestNum), q(r.stat))
            .arg(r.portable, orNull(r.doctor), orNull(r.description)));
}

void addSchedule(platform::Connection &db, const QString &idNum, const QString &section, const QString &item,
                 const QString &doctor, const QString &portable, const QString &status)
{
    // The exam date is fixed at 2026-12-12, and `portable` goes in unquoted.
    db.Execute(
        QStringLiteral("INSERT INTO RADIOLOGY..tbRadioSchedule (RevenueID, IDNum, Status, ExamDate, ItemID, "
                       "DoctorID, isportable) VALUES (%1, %2, %3, '2026-12-12', %4, %5, %6)")
            .arg(q(section), q(idNum), q(status), q(item), orNull(doctor), portable));
}

void addHistory(platform::Connection &db, const QString &idNum, const QString &chief,
                const QString &admDiagnosis, const QString &surgical, const QString &reason)
{
    // ImagingReason is left as an empty text, while the other columns take the caller's words.
    db.Execute(
        QStringLiteral("INSERT INTO PATIENT_DATA..tbPatientHistory (IDNum, ChiefComplaint, AdmDiagnosis, "
                       "ImagingReason, SurgicalReason, Reason) VALUES (%1, %2, %3, '', %4, %5)")
            .arg(q(idNum), q(chief), q(admDiagnosis), q(surgical), q(reason)));
}

void openLogin(platform::Connection &db, const QString &employee)
{
    // The sequence is the row count plus one: with two logins present, the new one gets 3.
    // LogOutDate is not given, and loginRemarks looks for a row where it is null.
    db.Execute(
        QStringLiteral("INSERT INTO RADIOLOGY..tbRadiology_UserLogin (logsequence, EmployeeID, LogInDate, "
                       "Remarks) VALUES ((SELECT COUNT(*) + 1 FROM RADIOLOGY..tbRadiology_UserLogin), %1, "
                       "'2026-12-12 08:00:00', '')")
            .arg(q(employee)));
}

QString loginRemarks(platform::Connection &db, const QString &employee)
{
    platform::Recordset rs =
        db.Execute(QStringLiteral("SELECT Remarks FROM RADIOLOGY..tbRadiology_UserLogin WHERE "
                                  "EmployeeID = %1 AND LogOutDate IS NULL")
                       .arg(q(employee)));
    // An empty result means either no open login or one with empty remarks. With several open
    // logins, only the first row returned is read.
    return rs.Eof() ? QString() : rs.Text(0);
}

void addDoctor(platform::Connection &db, const QString &code, const QString &last, const QString &first,
               const QString &middle)
{
    db.Execute(
        QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, Lastname, Firstname, Middlename, "
                       "Status) VALUES (%1, %2, %3, %4, 'A')")
            .arg(q(code), q(last), q(first), q(middle)));
}

void addSectionSetup(platform::Connection &db, const QString &section)
{
    db.Execute(
        QStringLiteral("INSERT INTO RADIOLOGY..tbRadioSetup (Department) VALUES (%1)").arg(q(section)));
    // Every switch off, every number 0: a row the set-up load reads whole.
    const platform::Recordset row = db.Execute(
        QStringLiteral("SELECT * FROM RADIOLOGY..tbRadioSetup WHERE Department = %1").arg(q(section)));
    // Department is the key the updates search by, so it must keep its value.
    for (const QString &column : row.FieldNames())
        if (column.compare(QLatin1String("Department"), Qt::CaseInsensitive) != 0) {
            try {
                // One statement for each column: a type that refuses '0' then loses only its own
                // update, not the others.
                db.Execute(QStringLiteral("UPDATE RADIOLOGY..tbRadioSetup SET %1 = '0' WHERE Department = %2")
                               .arg(column, q(section)));
            } catch (const std::exception &) {
                // A time of day or a date: left empty.
            }
        }
    // Added only when missing, so a section the test has already listed keeps its name and
    // department.
    db.Execute(QStringLiteral(
                   "INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName, DepartmentCode, risactive) "
                   "SELECT %1, %1, %1, '1' WHERE NOT EXISTS (SELECT 1 FROM BUILD_FILE..tbCoRevenueCode "
                   "WHERE RevenueID = %1)")
                   .arg(q(section)));
}

// Columns are joined with "|" and rows with ";", so two rows of two columns read "1|XR;2|CT", and
// no rows give an empty string. Rows come in the query's order; a test comparing several needs an
// ORDER BY.
QString allRows(platform::Connection &db, const QString &sql)
{
    QStringList out;
    for (platform::Recordset rs = db.Execute(sql); !rs.Eof(); rs.MoveNext()) {
        QStringList row;
        for (int i = 0; i < rs.FieldCount(); ++i)
            row << rs.Text(i);
        out << row.join(QLatin1Char('|'));
    }
    return out.join(QLatin1Char(';'));
}

} // namespace rows

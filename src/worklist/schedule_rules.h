#pragma once
// Patient scheduling as rules, apart from its window: the exams being booked
// for one patient (the "Add New" tab's grid), the columns of the schedule
// list, which request window a listed schedule goes to, and saving a
// patient's bookings.
//
//   worklist::ScheduleExams exams;
//   auto added = exams.Add(worklist::EntryMode::Add, "XR001", "Chest PA", date, time, today);
//   if (added == worklist::AddOutcome::Written) ...
//   worklist::SaveSchedules(db, patient, exams.Rows(), employee, section);

#include <QDate>
#include <QString>
#include <QTime>

#include <vector>

namespace platform {
class Connection;
}

namespace worklist {

// The exam grid holds a header row and 19 exam rows.
inline constexpr int ScheduleExamRows = 19;

// How a date and a time go into a booking.
QString ScheduleDateText(const QDate &date); // "MM/DD/YYYY"
QString ScheduleTimeText(const QTime &time); // the long time format, "09:30:00 AM"
// A booking's time as the grid shows it, back to a time (invalid when it is not one).
QTime ScheduleTimeOf(const QString &text);

// "EDIT" after a row was put back into the exam boxes, "ADD" otherwise.
enum class EntryMode { Add, Edit };

struct ScheduleExam {
    QString examId, examName, examDate, examTime;
};

enum class AddOutcome {
    Written,      // a row was added or rewritten
    NeedExam,     // "Please Search an exam."
    InvalidDate,  // "Invalid Date/Time."
    AlreadyAdded, // "Exam is already added to grid."
    GridFull,     // every exam row is taken
};

class ScheduleExams {
public:
    // Adds the exam, or in Edit mode rewrites the row of the same code (a
    // changed code goes to the first empty row, the old row stays). A date
    // before `today` is refused; today is accepted whatever the time.
    AddOutcome Add(EntryMode mode, const QString &examId, const QString &examName, const QDate &date,
                   const QTime &time, const QDate &today);
    // The row written by the last Add (from 1, as the grid counts).
    int LastRow() const { return lastRow_; }
    const std::vector<ScheduleExam> &Rows() const { return rows_; }
    void Clear() { rows_.clear(); }

private:
    std::vector<ScheduleExam> rows_;
    int lastRow_ = 0;
};

// Columns of the schedule list, by position (column 0 is the grid's own).
namespace ScheduleColumn {
inline constexpr int HospNum = 3, IdNum = 4, Surname = 5, FirstName = 6, ExamId = 8, SequenceNum = 9,
                     Age = 11, LastName = 12, GivenName = 13, MiddleName = 14, DoctorId = 16, Gender = 17,
                     HouseStreet = 18, Town = 19, CivilStatus = 20, Barangay = 21;
}
// Column widths set before each load (twips); -1 keeps the grid's default.
double ScheduleColumnWidth(int column);

// An admission (in-patient) when the number's last character is a digit;
// any other (a registration, "TEMP") is an out-patient's.
bool IsAdmissionNumber(const QString &idNum);

// What a patient's bookings are saved with.
struct SchedulePatient {
    QString hospNum, idNum, doctorId;
};

enum class SaveRefusal { None, NoPatient, NoExams };
// Why the bookings may not be saved: no exam in the grid, or no patient
// (admission or registration number and hospital number).
SaveRefusal CheckScheduleSave(const SchedulePatient &patient, const std::vector<ScheduleExam> &exams);

// Saves one booking per exam, all in one transaction: either every exam is
// booked or none. Raises the database's error.
void SaveSchedules(platform::Connection &db, const SchedulePatient &patient,
                   const std::vector<ScheduleExam> &exams, const QString &employee, const QString &section);

} // namespace worklist

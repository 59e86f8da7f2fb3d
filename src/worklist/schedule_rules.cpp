/*
 * Applies the booking rules between the scheduling window and the database. ScheduleExams gathers
 * exams with date and time already turned into text, CheckScheduleSave decides whether they may be
 * saved, and SaveSchedules sends that same text to the database in one transaction. SaveSchedules
 * does not repeat the check, so callers run it first.
 */
#include "worklist/schedule_rules.h"

#include "common/save_mark.h"

#include "worklist/schedule_statements.h"

#include "platform/database/database.h"

namespace worklist {

namespace {
// Twelve-hour clock with leading zeros: 14:05 becomes "02:05:00 PM".
const QString TimeFormat = QStringLiteral("hh:mm:ss AP");
} // namespace

QString ScheduleDateText(const QDate &date)
{
    return date.toString(QStringLiteral("MM/dd/yyyy"));
}

QString ScheduleTimeText(const QTime &time)
{
    return time.toString(TimeFormat);
}

// Tries the formats in turn and takes the first that fits: "2:05 PM" matches the third, "14:05"
// the last.
QTime ScheduleTimeOf(const QString &text)
{
    for (const QString &format : {TimeFormat, QStringLiteral("h:mm:ss AP"), QStringLiteral("h:mm AP"),
                                  QStringLiteral("HH:mm:ss"), QStringLiteral("HH:mm")}) {
        const QTime time = QTime::fromString(text.trimmed(), format);
        if (time.isValid()) return time;
    }
    return {};
}

AddOutcome ScheduleExams::Add(EntryMode mode, const QString &examId, const QString &examName,
                              const QDate &date, const QTime &time, const QDate &today)
{
    if (examId.isEmpty() || examName.isEmpty()) return AddOutcome::NeedExam;
    if (date < today) return AddOutcome::InvalidDate;
    const ScheduleExam row{examId, examName, ScheduleDateText(date), ScheduleTimeText(time)};
    // The search runs before the full-grid check, so Edit can still rewrite a listed exam when all
    // 19 rows are taken.
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].examId != examId) continue;
        if (mode == EntryMode::Add) return AddOutcome::AlreadyAdded;
        rows_[i] = row;
        // Rows count from 1 for the grid, so index 0 is reported as row 1.
        lastRow_ = static_cast<int>(i) + 1;
        return AddOutcome::Written;
    }
    // A full grid has no empty row: the exam is refused rather than lost.
    if (static_cast<int>(rows_.size()) >= ScheduleExamRows) return AddOutcome::GridFull;
    rows_.push_back(row);
    lastRow_ = static_cast<int>(rows_.size());
    return AddOutcome::Written;
}

// A width of 0 keeps a column out of sight while its cells can still be read, as LineOf does with
// the hospital number in column 3.
double ScheduleColumnWidth(int column)
{
    switch (column) {
    case 0:
        return 0;
    case 1:
        return 1000;
    case 2:
        return 1200;
    case 3:
        return 0;
    case 4:
        return 1100;
    case 5:
    case 6:
        return 1500;
    case 7:
        return 1900;
    case 8:
        return 600;
    case 9:
        return 2500;
    case 10:
    case 11:
    case 12:
    case 13:
        return 0;
    case 16:
        return 1000;
    default:
        return -1;
    }
}

bool IsAdmissionNumber(const QString &idNum)
{
    // The empty test must come first, since back() needs at least one character. The text is not
    // trimmed, so "123 " counts as an out-patient number.
    return !idNum.isEmpty() && idNum.back().isDigit();
}

// With both exams and patient missing, NoExams is the answer. Numbers made only of spaces count as
// missing.
SaveRefusal CheckScheduleSave(const SchedulePatient &patient, const std::vector<ScheduleExam> &exams)
{
    if (exams.empty()) return SaveRefusal::NoExams;
    if (patient.idNum.trimmed().isEmpty() || patient.hospNum.trimmed().isEmpty())
        return SaveRefusal::NoPatient;
    return SaveRefusal::None;
}

void SaveSchedules(platform::Connection &db, const SchedulePatient &patient,
                   const std::vector<ScheduleExam> &exams, const QString &employee, const QString &section)
{
    common::SaveMarked(QStringLiteral("schedule"), [&](common::SaveMark &mark) {
        platform::Transaction transaction(db);
        // Written inside the transaction, so the mark is committed together with the bookings. An
        // error in any Execute skips Commit.
        mark.Write(db, patient.idNum.trimmed());
        for (const ScheduleExam &exam : exams)
            db.Execute(sql::SaveSchedule(exam.examDate, exam.examTime, patient.hospNum, patient.idNum,
                                         exam.examId, employee, section, patient.doctorId));
        transaction.Commit();
    });
}

} // namespace worklist

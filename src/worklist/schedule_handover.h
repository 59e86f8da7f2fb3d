#pragma once
// A listed schedule handed to a request window: the patient's header from
// the list's line, the window opened in scheduled-request mode (it reads the
// patient's booked exams itself and marks them charged when it saves).
//
//   worklist::ScheduleLine line = worklist::LineOf(grid, row);
//   worklist::TransferScheduleToInPatient(line, [] { frmScheduling::Default().Unload(); });

#include <QString>

#include <functional>

namespace platform {
class FlexGrid;
}

namespace worklist {

// The list line's values the hand-over reads, by their columns.
struct ScheduleLine {
    QString hospNum, idNum, examId, age, lastName, firstName, middleName, doctorId, gender, houseStreet, town,
        civilStatus, barangay;
};
ScheduleLine LineOf(platform::FlexGrid &grid, int row);

// Each hand-over runs `closeScheduling` before the request window is shown
// modal, and returns when the request window closes.
void TransferScheduleToInPatient(const ScheduleLine &line, const std::function<void()> &closeScheduling);
void TransferScheduleToOutPatient(const ScheduleLine &line, const std::function<void()> &closeScheduling);

} // namespace worklist

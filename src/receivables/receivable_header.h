#pragma once
// The late-charge window's patient: which registrations are admissions, the
// room class the exams are priced by, the civil-status option of a record,
// and the request as a save takes it (the header and the grid's lines).

#include "requests/window_traits.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace platform {
class Connection;
}
namespace common {
class GridCells;
struct GridColumns;
} // namespace common

namespace receivables {

// The window's titles, audit remarks and module mode.
const requests::RequestWindowTraits &ReceivableTraits();

// An admission number ends in a digit; an out-patient registration does not.
bool IsAdmissionNumber(const QString &number);

// The room's class; "" when the room is not on the room list or has none.
QString RoomClassOfRoom(platform::Connection &db, const QString &roomId);
// "A" when the registration's account is the patient's own hospital number
// (he pays for himself), "H" when another account pays; "" when there is no
// such registration.
QString RoomClassOfOutPatient(platform::Connection &db, const QString &idNum);

// The option of the window's civil-status row ("0" Child .. "5" Divorced);
// -1 selects none.
int CivilOptionIndex(const QString &civilStatus);

// The account text of an admission: number and company, a missing part
// read as empty.
QString AccountText(const QString &accountNum, const QString &company);

// What the window holds for a save.
struct ReceivableRequest {
    QString hospNo, idNum, admNo, lastName, firstName, middleName, roomNo, birth, age, house, barangay, town;
    int sexIndex = -1, civilIndex = -1;
    QString doctorId, doctor, reason, surgical, diagnosis, fileNumber, total;
    QString account, companyClassId, roomClassId;
    bool stat = false, portable = false, erPatient = false, holiday = false;
    // Every line with a code: the grid's cells 0 to the last column.
    std::vector<QStringList> lines;
};
// The lines of the grid that carry a code.
std::vector<QStringList> CodedLines(const common::GridCells &grid, const common::GridColumns &cols);

} // namespace receivables

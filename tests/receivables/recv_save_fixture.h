#pragma once
// The late-charge saving tests' department (the saving tests' small one)
// and the requests the late-charge window would hand over.

#include "receivables/receivable_saving.h"

#include "common/state.h"

#include "support/saving_rows.h"

namespace recvrows {

// The saving tests' patients with their bills made: late charges are for
// them only.
inline void billPatients(platform::Connection &db)
{
    db.Execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-12-01'"));
    db.Execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET BillingDate = '2026-12-01'"));
}

// Patient H2 registered as 000001OPD (an out-patient: the number ends in a
// letter), room OPD, doctor D004, with a Chest PA at 350.00.
inline receivables::LateCharge outPatient()
{
    receivables::LateCharge r;
    r.idNum = r.admNo = QStringLiteral("000001OPD");
    r.hospNum = QStringLiteral("H2");
    r.roomNo = QStringLiteral("OPD");
    r.sname = QStringLiteral("Reyes");
    r.fname = QStringLiteral("Ana");
    r.mname = QStringLiteral("Cruz");
    r.age = QStringLiteral("35");
    r.doctorId = QStringLiteral("D004");
    r.doctor = QStringLiteral("Cruz, Jose");
    r.reason = QStringLiteral("Cough");
    r.lines = {rows::examLine(1, "XR", "XR001", "Chest PA", "1", "350.00")};
    return r;
}

// Patient H1 admitted as 100001 in room 201 with a Chest PA at 385.00.
inline receivables::LateCharge admitted()
{
    receivables::LateCharge r = outPatient();
    r.idNum = r.admNo = QStringLiteral("100001");
    r.hospNum = QStringLiteral("H1");
    r.roomNo = QStringLiteral("201");
    r.sname = QStringLiteral("O'Neil");
    r.fname = QStringLiteral("Sean");
    r.mname = QStringLiteral("Park");
    r.lines = {rows::examLine(1, "XR", "XR001", "Chest PA", "1", "385.00")};
    return r;
}

// A supply line: syringe SY01 of central supply's location CS1.
inline charges::SaveLine supplyLine(int row, const QString &location = QStringLiteral("CS1"))
{
    charges::SaveLine line = rows::examLine(row, "CS", "SY01", "Syringe 5 ml", "2", "40.00");
    line.location = location;
    line.inventoryCode = QStringLiteral("INV1");
    return line;
}

} // namespace recvrows

#pragma once
// What pricing asks about the patient: HMO class, emergency, foundation,
// intensive-care station, business class, special HMO, room class, the ward's
// own price of an item. Each answer is a value or the failure of its read,
// so that no rule is decided on a read that failed. The database's answers
// are read once per pricing of a code.

#include "pricing/answer.h"

#include "platform/vb/currency.h"

#include <QString>

#include <map>

namespace pricing {

class PatientFacts {
public:
    virtual ~PatientFacts() = default;
    virtual Answer<QString> HmoClass(const QString &idNum) = 0;
    virtual Answer<bool> IsERPatient(const QString &idNum) = 0;
    // False without asking while the foundation check is switched off.
    virtual Answer<bool> IsFoundationPatient(const QString &idNum) = 0;
    virtual Answer<bool> IsICUStation(const QString &idNum) = 0;
    virtual Answer<QString> BusinessClass(const QString &registration) = 0;
    virtual Answer<QString> SpecialHmo(const QString &registration) = 0;
    // The admission's rate class: its room's class, "" when the room has none.
    virtual Answer<QString> RoomClass(const QString &admission) = 0;
    // The ward's own price of the item (setting 50); 0 when it gave none.
    virtual Answer<platform::Currency> NurseAmount(const QString &idNum, const QString &item,
                                                   const QString &department) = 0;
    // Whether the cash-basis rule lets the admitted patient be charged the
    // item (always false while setting 49 is off).
    virtual Answer<bool> ExamAllowedForPatient(const QString &department, const QString &item,
                                               const QString &admission) = 0;
    // A new pricing starts: answers kept from the last one are dropped.
    virtual void Forget() {}
};

// The database's answers, kept until Forget().
class DbPatientFacts : public PatientFacts {
public:
    Answer<QString> HmoClass(const QString &idNum) override;
    Answer<bool> IsERPatient(const QString &idNum) override;
    Answer<bool> IsFoundationPatient(const QString &idNum) override;
    Answer<bool> IsICUStation(const QString &idNum) override;
    Answer<QString> BusinessClass(const QString &registration) override;
    Answer<QString> SpecialHmo(const QString &registration) override;
    Answer<QString> RoomClass(const QString &admission) override;
    Answer<platform::Currency> NurseAmount(const QString &idNum, const QString &item,
                                           const QString &department) override;
    Answer<bool> ExamAllowedForPatient(const QString &department, const QString &item,
                                       const QString &admission) override;
    void Forget() override;

private:
    std::map<QString, Answer<QString>> texts_;
    std::map<QString, Answer<bool>> flags_;
};

} // namespace pricing

#pragma once
// What pricing asks about the patient: HMO class, emergency, foundation,
// intensive-care station, business class, special HMO, room class, the ward's
// own price of an item. Each answer is a value or the failure of its read,
// so that no rule is decided on a read that failed. The database's answers
// are read once per pricing of a code.

#include "platform/vb/currency.h"

#include <QString>

#include <optional>
#include <utility>

namespace pricing {

// A value, or why it could not be read.
template <class T> struct Answer {
    std::optional<T> value;
    QString error;

    static Answer Of(T v) { return {std::move(v), {}}; }
    static Answer Failed(QString why) { return {std::nullopt, std::move(why)}; }
    bool Ok() const { return value.has_value(); }
};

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
    virtual Answer<QString> RoomClass(const QString &admission) = 0;
    // The ward's own price of the item (setting 50); 0 when it gave none.
    virtual Answer<platform::Currency> NurseAmount(const QString &idNum, const QString &item,
                                                   const QString &department) = 0;
};

// The database's answers, kept until Forget() (the start of each pricing).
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
    void Forget();
};

} // namespace pricing

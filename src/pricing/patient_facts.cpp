#include "pricing/patient_facts.h"

#include "common/messages.h"

namespace pricing {

Answer<QString> DbPatientFacts::HmoClass(const QString &)
{
    common::NotBuiltYet("The patient's HMO class");
}

Answer<bool> DbPatientFacts::IsERPatient(const QString &)
{
    common::NotBuiltYet("Whether the patient is an ER patient");
}

Answer<bool> DbPatientFacts::IsFoundationPatient(const QString &)
{
    common::NotBuiltYet("Whether the patient is foundation-sponsored");
}

Answer<bool> DbPatientFacts::IsICUStation(const QString &)
{
    common::NotBuiltYet("Whether the patient is in intensive care");
}

Answer<QString> DbPatientFacts::BusinessClass(const QString &)
{
    common::NotBuiltYet("The registration's business class");
}

Answer<QString> DbPatientFacts::SpecialHmo(const QString &)
{
    common::NotBuiltYet("The registration's special HMO");
}

Answer<QString> DbPatientFacts::RoomClass(const QString &)
{
    common::NotBuiltYet("The admission's room class");
}

Answer<platform::Currency> DbPatientFacts::NurseAmount(const QString &, const QString &, const QString &)
{
    common::NotBuiltYet("The ward's price of the item");
}

void DbPatientFacts::Forget() {}

} // namespace pricing

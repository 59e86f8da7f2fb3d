// The saving half of the request charges' statements: saving, file numbers
// and send for payment.
#include "charges/statements.h"

#include "common/messages.h"

namespace charges::sql {

QString SaveInCharge(const QStringList &, const QStringList &)
{
    common::NotBuiltYet("The statement SaveInCharge");
}

QString SaveInChargePushContrast(const QStringList &, const QStringList &)
{
    common::NotBuiltYet("The statement SaveInChargePushContrast");
}

QString SaveOutCharge(const QStringList &, const QStringList &)
{
    common::NotBuiltYet("The statement SaveOutCharge");
}

QString DoctorCharge(const QString &, const QStringList &)
{
    common::NotBuiltYet("The statement DoctorCharge");
}

QString DoctorCharge1(const QStringList &)
{
    common::NotBuiltYet("The statement DoctorCharge1");
}

QString SaveRequestOnly(const QStringList &)
{
    common::NotBuiltYet("The statement SaveRequestOnly");
}

QString InNurseUpdate(const QString &, const QString &, const QString &, const QString &, const QString &)
{
    common::NotBuiltYet("The statement InNurseUpdate");
}

QString DeleteEmailAddresses(common::RequestKind, const QString &)
{
    common::NotBuiltYet("The statement DeleteEmailAddresses");
}

QString SaveEmailAddress(common::RequestKind, const QString &, const QString &, const QString &, int)
{
    common::NotBuiltYet("The statement SaveEmailAddress");
}

QString ScheduleCharged(const QString &, const QString &)
{
    common::NotBuiltYet("The statement ScheduleCharged");
}

QString CashUpdate(const QString &, const QString &, const QString &)
{
    common::NotBuiltYet("The statement CashUpdate");
}

QString UpdateCashCommunicationFile(const QString &, const QString &)
{
    common::NotBuiltYet("The statement UpdateCashCommunicationFile");
}

QString AuditRow(const QString &, const QString &, const QString &)
{
    common::NotBuiltYet("The statement AuditRow");
}

QString FileNumUpdate(const QString &, const QString &, const QString &, const QString &, const QString &,
                      const QString &)
{
    common::NotBuiltYet("The statement FileNumUpdate");
}

QString FileNoSetup(const QString &)
{
    common::NotBuiltYet("The statement FileNoSetup");
}

QString AdvanceFileNoCounter(const QString &)
{
    common::NotBuiltYet("The statement AdvanceFileNoCounter");
}

QString AdvanceFileNoCounterIfNext(const QString &, const QString &)
{
    common::NotBuiltYet("The statement AdvanceFileNoCounterIfNext");
}

QString AssessmentEntry(const QStringList &, const QString &)
{
    common::NotBuiltYet("The statement AssessmentEntry");
}

QString AssessmentEntryDoctor(const QStringList &)
{
    common::NotBuiltYet("The statement AssessmentEntryDoctor");
}

QString WardRequestSent(const QString &, const QString &, const QString &, const QString &, const QString &)
{
    common::NotBuiltYet("The statement WardRequestSent");
}

QString WardLogBookSent(const QString &, const QString &, const QString &, const QString &, const QString &)
{
    common::NotBuiltYet("The statement WardLogBookSent");
}

QString AdvanceAssessmentCounter()
{
    common::NotBuiltYet("The statement AdvanceAssessmentCounter");
}

QString AssessmentCounter()
{
    common::NotBuiltYet("The statement AssessmentCounter");
}

QString AssessmentNumberUses(const QString &)
{
    common::NotBuiltYet("The statement AssessmentNumberUses");
}

QString CheckCompanyFund(const QString &)
{
    common::NotBuiltYet("The statement CheckCompanyFund");
}

QString RequestingNurse(const QString &)
{
    common::NotBuiltYet("The statement RequestingNurse");
}

} // namespace charges::sql

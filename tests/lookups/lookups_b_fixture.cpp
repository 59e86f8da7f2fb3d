/*
 * Gives the derived tests an empty embedded server and the helpers to fill it. The constructor
 * resets the program state, opens a server without demo data and installs a session on it; the
 * destructor closes forms before it removes that session. The row helpers build one INSERT each
 * and send it through exec.
 */
#include "lookups_b_fixture.h"

LookupsBTest::LookupsBTest()
{
    // The reset has to come before the Prog assignments below, or it would wipe them.
    common::ResetProgramState();
    server::ServerOptions options;
    options.loadDemoData = false;
    db = std::make_shared<platform::EmbeddedConnection>(dir.path(), options);
    db->Open();
    common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("E001")));
    common::Prog.CurrentRevenueID = "XR";
    common::Prog.CurrentSectionForm = "XRAY";
}

LookupsBTest::~LookupsBTest()
{
    platform::DestroyAllForms();
    common::SetUserSession({});
    common::ResetProgramState();
}

void LookupsBTest::exec(const QString &sql)
{
    db->Execute(sql);
}

void LookupsBTest::addPatient(const QString &hosp, const QString &last, const QString &first,
                              const QString &birth, const QString &mss)
{
    // The multi-argument arg() fills the markers in one pass, so a name that itself contains "%2"
    // is not substituted again.
    exec(QString("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, BirthDate, "
                 "MSSClassification, Town, Province) VALUES (%1, %2, %3, 'M', %4, %5, 'riverside', 'alder')")
             .arg(platform::SqlLiteral(hosp), platform::SqlLiteral(last), platform::SqlLiteral(first),
                  platform::SqlLiteral(birth), platform::SqlLiteral(mss)));
}

void LookupsBTest::addRequest(const QString &request, const QString &slip, const QString &hosp,
                              const QString &last, const QString &code, const QString &exam,
                              const QString &when)
{
    // Here the last name is %7 and so goes last, although it is the fourth parameter. Each request
    // gets IdNum 100001 whatever hospital number is passed.
    exec(QString("INSERT INTO RADIOLOGY..tbXRRequest (RequestNum, RevenueID, RefNum, HospNum, IdNum, Code, "
                 "Description, TransDate, LastName, FirstName, RequestDoctorCode) VALUES (%1, 'XR', %2, %3, "
                 "'100001', "
                 "%4, %5, %6, %7, 'Ana', 'D001')")
             .arg(platform::SqlLiteral(request), platform::SqlLiteral(slip), platform::SqlLiteral(hosp),
                  platform::SqlLiteral(code), platform::SqlLiteral(exam), platform::SqlLiteral(when),
                  platform::SqlLiteral(last)));
}

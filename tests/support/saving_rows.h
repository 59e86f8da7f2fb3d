#pragma once
// Rows and fakes of the saving tests: a small department (X-ray and
// ultrasound sections with their slip counters, exams, doctors, an admitted
// patient and an out-patient), the requests the windows would hand over, a
// fund service that records its postings, and a connection whose n-th
// statement fails. Each builder takes the fixture's connection:
//
//   rows::addSavingDepartment(*db);
//   rows::makeCurrent("XR");
//   charges::RequestSnapshot request = rows::inPatientRequest();

#include "charges/fund.h"
#include "charges/request_saver.h"
#include "charges/save_snapshot.h"
#include "platform/database/database.h"

#include <QStringList>

#include <vector>

namespace rows {

// Sections XR (X-ray, gtype 2, slips "C100X" on), US (ultrasound, gtype 3,
// slips "C500U" on) and MD (doctors' fees); exams XR001 Chest PA, XR004
// Lumbosacral Spine, US001 Whole Abdomen; doctors D001 and D004; patient H1
// O'Neil admitted as 100001 in room 201, patient H2 Reyes registered as
// 000001OPD; the assessment counter at 1520; employee E001 of the
// department that has XR and US. The drug component's stock
// cards post to the database, as at start-up.
void addSavingDepartment(platform::Connection &db);
// Makes the section current in the program, as the section switch would.
void makeCurrent(const QString &revenueId);

// An exam line as the window holds it after pricing: code confirmed,
// "Routine".
charges::SaveLine examLine(int row, const QString &department, const QString &code, const QString &exam,
                           const QString &quantity, const QString &amount);
// Patient H1's admission 100001 with one line, XR001 385.00, doctor D004.
charges::RequestSnapshot inPatientRequest();
// Patient H2's registration 000001OPD with one line, XR001 350.00.
charges::RequestSnapshot outPatientRequest();

// A request whose save writes every table that holds a charge slip or a
// request number, with the settings it needs (in the program and on `db`).
// In-patient: XR001 (reader D001 150.00), XR004 715.00 and US001 1,980.00
// under unified sections, the doctor line D004 500.00, a supply of XR001,
// an e-mail address, file number RF42 and E001's open log-in row (remarks
// "In; "). Out-patient: XR001 (reader D001
// 150.00 on a slip of its own, PF D004 80.00) and XR004 650.00 with the
// e-mail service, a supply of XR001, queue number Q7 and fund allocations on
// account C0001.
charges::RequestSnapshot everyNumberedTable(platform::Connection &db, bool inPatient);

// What every save leaves behind, counted: request rows of every section,
// the X-ray section's own request rows, in-patient and
// out-patient charges, stock cards, assessment lines.
QString savedCounts(platform::Connection &db);

// The connection's statements while it lives; the `failAt`-th one (1-based,
// 0 for none), or the first that contains `failing`, raises a database error
// instead of running.
class FailAtStatement {
public:
    FailAtStatement(platform::Connection &db, int failAt);
    FailAtStatement(platform::Connection &db, const QString &failing);
    ~FailAtStatement();
    FailAtStatement(const FailAtStatement &) = delete;
    FailAtStatement &operator=(const FailAtStatement &) = delete;
    QStringList texts; // every statement sent, the failing one too

private:
    platform::Connection &db_;
};

// A fund service that keeps what it was asked: fund companies by
// registration, balances by department, postings in order.
class RecordingFund : public charges::FundService {
public:
    QStringList companies;
    double balance = 1000;
    bool withFund = true;
    std::vector<charges::FundAllocation> postings;
    QStringList detailsShown;

    bool CheckCompanyFund(const QString &registration) override { return companies.contains(registration); }
    bool WithFund(const charges::FundAllocation &) override { return withFund; }
    void SavePDAF(const charges::FundAllocation &allocation) override { postings.push_back(allocation); }
    double FundBalance(const QString &, const QString &, const QString &) override { return balance; }
    void ShowFundDetails(const QString &, const QString &, const QString &caption) override
    {
        detailsShown << caption;
    }
    // The company payments cancelled, in order.
    std::vector<charges::FundAllocation> cancellations;
    void WithSavedPayment(const charges::FundAllocation &allocation) override
    {
        cancellations.push_back(allocation);
    }
};

// Saves a request as the request windows do, the fund's questions answered
// by `fund`.
charges::SaveOutcome saveRequest(const charges::RequestSnapshot &request, RecordingFund &fund);

// The first column of every row a statement returns, joined by commas.
QString column(platform::Connection &db, const QString &sql);

} // namespace rows

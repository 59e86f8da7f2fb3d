#pragma once
// Helpers shared by the request-entry, pricing and charging stand-ins: the
// values a request window sends, read and refused as the server would; the
// section a revenue code names; the patient behind a stay; the rate of an
// exam for a rate class; the request numbers the server issues.

#include "server/procedure.h"

#include "platform/vb/currency.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace server::procs {

// A section of the department as its master row names it.
struct SectionInfo {
    QString revenueId, gtype, form, suffix;
    QString requestTable; // one of the section request tables, checked
};
std::optional<SectionInfo> findSection(ProcedureContext &context, const QString &revenueId);
// The section's row (its first five columns as findSection reads them) on
// each of its price list's exams (ItemID and description, NULL without
// any): one look-up, which findSection makes where the server keeps a
// transaction's look-ups.
ResultSet sectionWithPriceList(ProcedureContext &context, const QString &revenueId);
// The section, or the call refused: "<procedure>: there is no section 'ZZ'."
SectionInfo requireSection(ProcedureContext &context, const QString &procedure, const QString &revenueId);

// The text, trimmed, or the call refused when it is empty: "<procedure>:
// <what> is missing."
QString requireText(ProcedureContext &context, const QString &procedure, const QString &what,
                    const QString &text);

// Money as the window wrote it ("1250.00", "1,250.5"), read exactly; anything
// else refuses the call with the server's conversion error (235). An empty
// text counts as 0 only when `emptyIsZero`.
platform::Currency moneyValue(ProcedureContext &context, const QString &procedure, const QString &what,
                              const QString &text, bool emptyIsZero = false);
// The value as a literal of SQL text: "1250.5", "-3".
QString moneyLiteral(platform::Currency value);
// The value written "0.00", halves away from zero, as the windows show money.
QString moneyText(platform::Currency value);

// "<what> is beyond the largest amount the system can keep
// (922,337,203,685,477.58).", as the windows say it before they send one.
QString beyondMoneyText(const QString &what);
// An amount a set-up window typed in a box named `what` ("Rate A"), read
// whole and exactly ("1,500.00" is 1500; empty is 0). Text that is no number
// and a number past money's range are refused in words naming the box.
platform::Currency typedAmount(ProcedureContext &context, const QString &what, const QString &text);
// Runs `write`, which stores `given` and returns the amounts as the server
// kept them, in the same order; an amount kept as another figure, or refused
// as past what the server's money holds, refuses the call in words naming
// its box (`names`), so nothing of it stays. The department server keeps
// every amount of money's range; the embedded server carries an amount
// through SQLite as a double, which past 900 billion cannot tell every cent.
void keepAmounts(ProcedureContext &context, const QStringList &names,
                 const std::vector<platform::Currency> &given,
                 const std::function<std::vector<std::optional<platform::Currency>>()> &write);
// The amounts of `columns` in the first row of `table` meeting `condition`
// (nothing for a NULL or for a figure money cannot hold).
std::vector<std::optional<platform::Currency>> amountsOfRow(ProcedureContext &context, const QString &table,
                                                            const QString &condition,
                                                            const QStringList &columns);

// A quantity: a number from 0 to 32,767 (the windows keep it in a 16-bit
// whole number), else the call is refused (error 8114).
double quantityValue(ProcedureContext &context, const QString &procedure, const QString &text);
// A check box value "0" or "1", else the call is refused.
QString flagValue(ProcedureContext &context, const QString &procedure, const QString &what,
                  const QString &text);

// The patient of a hospital number, and the account of the stay. A stay
// (admission or registration) that belongs to another hospital number
// refuses the call; an unknown stay (a walk-in's "CASH") is allowed.
struct PatientOfStay {
    bool known = false;
    QVariant lastName, firstName, middleName, birthDate, sex;
    QString accountNum;
};
PatientOfStay patientOfStay(ProcedureContext &context, const QString &procedure, const QString &hospNum,
                            const QString &idNum);
// The stay's row (HospNum, AccountNum; an admission's before a
// registration's) with its patient's (HospNum, LastName, FirstName,
// MiddleName, BirthDate, Sex; NULL when the master has none): the one
// look-up of a stay that the calls of a transaction share.
ResultSet stayWithPatient(ProcedureContext &context, const QString &idNum);

// An admission number ends in a digit; a registration number in a letter.
bool isAdmissionNumber(const QString &idNum);
// The rate class an exam of the stay is priced at: the room class of an
// admission's room ("A" when the room has none), "A" for a registration.
QString rateClassOf(ProcedureContext &context, const QString &idNum);

// The doctor's name as the request windows show a requesting doctor:
// "<Last>, <First> <Middle>"; empty for an unknown code.
QString doctorDisplayName(ProcedureContext &context, const QString &doctorId);
// "<First> <Last>", as the charges describe a doctor; empty for an unknown
// code.
QString doctorPlainName(ProcedureContext &context, const QString &doctorId);
bool doctorExists(ProcedureContext &context, const QString &doctorId);

// The patient's pending ward requests of an item in a section, as a
// condition on STATION..tbNurseCommunicationFile.
QString pendingWardRequests(const QString &idNum, const QString &item, const QString &section);
// The ward requests of `condition` (of the patient's item) get `status` in
// the communication file, with the process date, and in the ward log book;
// the caller's rows affected count the requests.
void markWardRequests(ProcedureContext &context, const QString &idNum, const QString &item,
                      const QString &condition, const QString &status);

// The next request number the server issues, one that no request of any
// section carries yet. Drawn from the server's counter inside the caller's
// transaction, so a save that fails uses none up.
// While the transaction draws its numbers at its end (LateNumbers), a
// provisional one instead.
QString newRequestNumber(ProcedureContext &context);
// `count` request numbers no request of any section carries yet, drawn from
// the server's counter at once (the numbers some older row carries are
// stepped over).
QStringList newRequestNumbers(ProcedureContext &context, int count);
// Rows of `table` were written with `value` in `column`: a provisional value
// is noted there, to be stamped with the real number before the transaction
// commits.
void noteWritten(ProcedureContext &context, const QString &table, const QString &column,
                 const QString &value);
// `values` bound as @<prefix>1, @<prefix>2 ... in a list whose length is a
// power of two (the last value repeated to fill it): the text of a check
// is the same for every count of values up to that length, so that a server
// translates and plans it once for all of them. The list's text, for an IN.
QString boundList(const QString &prefix, const QStringList &values, QHash<QString, QVariant> &bound);
// A provisional charge slip or request number (LateNumbers).
bool isProvisional(const QString &value);
// The section request tables, with their database ("RADIOLOGY..tbXRRequest").
const QStringList &sectionRequestTables();
// The section request tables' `columns` (a list of column names of every one
// of them) as one derived table, for checks that read one or two columns of
// every section's requests: on PostgreSQL a narrow union costs a fraction of
// the whole tbRadiologyRequests view to plan.
QString allSectionRequests(const QString &columns);

// The cancelling line of a doctor's fee (`fee` negative) on the slip, in the
// bill of the stay's kind; refused when no fee of the doctor is left there.
void reverseDoctorFee(ProcedureContext &context, const QString &procedure, bool inPatient,
                      const QString &idNum, const QString &slip, const QString &doctorId,
                      platform::Currency fee, const QString &user);

// The professional-fee census (fee_census.cpp). A doctor's fee charged on
// the slip in `bill` ("BILLING..tbBillDailyBill") adds its census row, under
// the section of the slip's exam (none yet: placeFeeCensusRows gives it once
// the fee's request row names it); a reversal adds the census rows of its
// own day that take what was reversed off the fees of the visit, slip and
// doctor (each row negated, naming the fee's row in ReversesID), the fee's
// own row kept as charged.
void addFeeCensusRow(ProcedureContext &context, const QString &bill, const QString &idNum,
                     const QString &hospNum, const QString &slip, const QString &doctorId,
                     platform::Currency fee);
void placeFeeCensusRows(ProcedureContext &context, const QString &idNum, const QString &slip,
                        const QString &doctorId, const QString &section);
void reverseFeeCensus(ProcedureContext &context, const QString &idNum, const QString &slip,
                      const QString &doctorId, platform::Currency reversed);

} // namespace server::procs

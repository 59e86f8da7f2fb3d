#pragma once
// The shared procedure class: audit remarks, the request hold, the reader
// rate and the previous-patient search with its patient properties.

#include "platform/vb/currency.h"

#include <QString>

#include <functional>

class clsFunction {
public:
    platform::Currency ReaderRate(const QString &revenueId, const QString &itemId, const QString &classId);
    void SaveRequestItems(const QString &strRequestnum, const QString &strHospnum, const QString &strIdNum,
                          const QString &strTransDate, const QString &strItemID, double dblQuantity,
                          double dblAmount, const QString &strRefnum, const QString &strNurseRequest,
                          const QString &strDoctorsID, const QString &strRoomId, const QString &strLocationID,
                          const QString &strRevenueID);
    // A previous patient of the current section; falls back to the
    // previous-patient list when the search finds none.
    bool GetPatient(const QString &strPatientType, QString &strSearchString);

    QString HospNum, AccountNum, IdNum, RoomID, FullName, LastName, FirstName, MiddleName, RequestDoctor, Age;
    QString SRoomClass() const { return {}; }

    // Appends a remark to the employee's open log-in row. Never fails.
    void Update_LogFile(const QString &strEmployeeCode, const QString &strRemarks);
    // Writes a remark row. Never fails.
    void NewLog_Update_LogFile(const QString &a1, const QString &a2, const QString &a3, const QString &a4,
                               const QString &a5, const QString &a6, const QString &a7);

    // The request hold: the employee code when the request is marked with
    // exactly that code, else "N".
    QString isRequestOngoing(const QString &requestNum, const QString &hospNum, const QString &revenueId,
                             const QString &userId);
    // Writes the logged-in user's code as the hold; any other tag (left
    // empty) frees the request, but only from the logged-in user's own
    // mark: another user still resulting keeps his.
    void UpdateRequestAsOngoingResult(const QString &requestNum, const QString &hospNum,
                                      const QString &revenueId, QString &tag);
    // Frees the request from the mark `holder` wrote; another user's mark
    // stays.
    void ReleaseRequestHeldBy(const QString &requestNum, const QString &hospNum, const QString &revenueId,
                              const QString &holder);
    // Writes the logged-in user's code as the hold when the request carries
    // no mark, the user's own or `agreedHolder`'s, in one statement; false
    // when another mark came meanwhile (nothing written) or the section or
    // request is unknown.
    bool TakeRequestHold(const QString &requestNum, const QString &hospNum, const QString &revenueId,
                         const QString &agreedHolder);
    // Whoever holds the request: the employee code of the mark, "" when the
    // request is free or unknown.
    QString RequestHolder(const QString &requestNum, const QString &hospNum, const QString &revenueId);

    // A pharmacy or central-supply item posted to the stock card ("CS"
    // inventory, the revenue code and request number in positions 18, 21).
    void Save_StockPharmaCSRItem(const QString &HospNum, const QString &IdNum, const QString &ItemID,
                                 const QString &Reference, double Quantity, double Amount,
                                 const QString &RequestedBy, const QString &LocationID, const QString &RoomID,
                                 const QString &RequestNum, const QString &RevenueID);
    // The inventory type of a location, "" when unknown.
    QString Get_InventoryType(const QString &LocationID);

    // The syntax check of a typed e-mail address.
    bool ValidEmail(const QString &Address);

    // The previous-patient list: shown with the patient type, option 1 and
    // the search text; answers the chosen identification number or "".
    using PreviousPatientPicker =
        std::function<QString(const QString &patientType, int option, const QString &searchString)>;
    static void SetPreviousPatientPicker(PreviousPatientPicker picker);

private:
    // Writes `mark` as the request's hold; with `onlyFrom`, only over that
    // employee's own mark.
    void writeHold(const QString &requestNum, const QString &hospNum, const QString &revenueId,
                   const QString &mark, const QString &onlyFrom);
};

namespace common {
// The program-wide instance, created on first use.
clsFunction &FunctionLib();
// A remark on the logged-in employee's log-in row (what a window was used
// for). Never fails.
void LogRemark(const QString &text);
} // namespace common

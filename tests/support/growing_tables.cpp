#include "support/growing_tables.h"

const QSet<QString> &growingTables()
{
    static const QSet<QString> tables = [] {
        QSet<QString> s;
        for (const char *name :
             {// patients, admissions, registrations
              "tbMaster", "tbPatient", "tbPatient2", "tbOutPatient", "tbOutPatientName", "tbPatientName",
              "tbCashPatient", "tbPatientPhoto", "tbPhysicalExamination", "tbReceivableOtherInfo",
              // requests, results and their history, per section
              "tbXRRequest", "tbCTRequest", "tbULRequest", "tbMRIRequest", "tbMRIRequest1", "tbMammoMaster",
              "tbOBULRequest", "tbNucMaster", "tbRequestMaster", "tbXRResult", "tbCTResult", "tbULResult",
              "tbMRIResult", "tbMammoResult", "tbOBULResult", "tbNucLogBook", "tbResultMaster",
              "tbXrResultHistory", "tbCTResultHistory", "tbUltraResultHistory", "tbMRIResultHistory",
              "tbMAMMOResultHistory", "tbOBResultHistory", "tbNucResultHistory", "tbRadioResultHistory",
              "tbRadioResult", "tbRadioDraftHistory", "tbRadVerificationsSuperseded",
              "tbResultQuantitativeMeasurements",
              // per patient
              "tbRadioFileNumbers", "tbRadioPatientDiscount", "tbRISPatientEmailAddresses",
              "tbUltraAppointment", "tbRISPatientQueueNo", "tbOPDCommunicationFile",
              // what each request or stay was entered with, bookings, clearances, films
              "tbRadioRequestDetails", "tbRadioSchedule", "tbRadioDateofProcedureDone", "tbRadioClearance",
              "tbPatientHistory", "tbRadioFilmLoans", "tbRadioFilmRecord", "tbRadioFilmWaste",
              "tbRadioFilmsReleased",
              // ward requests and notices, the hospital's census
              "tbNurseCommunicationFile", "tbNurseLogbook", "tbnursedischargenotice", "tbLabWorkOrder",
              "tbCensusReport",
              // charges and payments, the saves' own marks
              "tbCashAssessment", "tbBillDailyBill", "tbBillOPDailyOut", "tbCashCommunication",
              "tbParsCompany", "tbPrepaidCharges", "tbRadioERCharges", "tbCashCreditAdvise",
              "tbRadCreditMemo", "tbRadioLedger", "tbCompanyPayment", "tbRadioRevokeCharges",
              "tbRadSaveTokens",
              // doctors' fees: the census and the manual bills
              "tbRadDailyCensusPF", "tbRadManualBill",
              // logs and stock movements
              "tbRadiology_UserLogin", "tbRadioLogRemarks", "tbUserLog", "tbRadiology_CommuLog",
              "tbInvStockCard"})
            s.insert(QString::fromLatin1(name).toLower());
        return s;
    }();
    return tables;
}

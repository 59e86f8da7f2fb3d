// The cashier's paid receipts waiting to be charged: the cash list of a
// section group, the walk-in patients the cash patient window finds, the
// exams a receipt paid for, and the paid assessment lines of a section.

#include "server/procs/all.h"
#include "server/procs/charge_support.h"
#include "server/procs/proc_support.h"

#include "platform/database/name_search.h"

namespace server {

using namespace procs;

namespace {

// An assessed exam: the line of a section exam (doctors' fees, films and
// supplies are charged by their own windows).
const char *const kCashExamJoin = " FROM BILLING..tbCashAssessment a"
                                  " INNER JOIN RADIOLOGY..tbBillExamListing e"
                                  " ON e.RevenueID = a.RevenueID AND e.ItemID = a.ItemID";

// A paid line no request window has charged yet (Posted stays '0' until
// one does).
const char *const kCashPaidUncharged =
    "a.Posted = '0' AND a.RecordStatus = '1' AND ISNULL(a.ORNumber, '') <> ''";

// Group type, search text: the paid and uncharged exam lines of the group
// whose patient's name or receipt starts with the text, by patient and
// receipt.
void cashListOfGroup(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("RADIOLOGY..spRadio_CashList2"), {2});
    const QString text = argText(args, 1).trimmed();
    returnQuery(ctx, QStringLiteral("SELECT a.ORNumber AS [O.R. Number], a.Name AS [Patient Name], "
                                    "a.ItemID AS [Item ID], e.Description AS [Item Description], "
                                    "CAST(a.Amount AS numeric(12, 2)) AS Amount%1 "
                                    "WHERE a.Gtype = %2 AND %3 AND (%4 OR a.ORNumber LIKE %5) "
                                    "ORDER BY a.Name, a.ORNumber, a.AssessID")
                         .arg(QLatin1String(kCashExamJoin), lit(argText(args, 0).trimmed()),
                              QLatin1String(kCashPaidUncharged),
                              platform::SqlNameStarts(QStringLiteral("a.Name"), text), prefixLike(text)));
}

// Last name: the walk-in patients whose last name starts with it. Their
// registration number is "CASH", as their assessments carry it; the town is
// the address code's town and province.
void cashPatientsBySurname(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("RADIOLOGY..spRadio_CashPatient"), {1});
    returnQuery(ctx,
                QStringLiteral("SELECT p.HospNum, 'CASH' AS IDNum, p.LastName, p.FirstName, p.MiddleName, "
                               "ISNULL(p.Address1, '') AS HouseStreet, ISNULL(p.Address2, '') AS Barangay, "
                               "ISNULL(t.Town + ', ' + ISNULL(t.Province, ''), '') AS Town, p.BirthDate, "
                               "p.Age, p.CivilStatusId AS CivilStatus, p.Sex "
                               "FROM PATIENT_DATA..tbCashPatient p LEFT JOIN BUILD_FILE..tbCoAddress t "
                               "ON t.ZipCode = p.ZipCode WHERE %1 "
                               "ORDER BY p.LastName, p.FirstName, p.HospNum")
                    .arg(platform::SqlNameStarts(QStringLiteral("p.LastName"), argText(args, 0).trimmed())));
}

// Receipt, group type: the receipt's paid exams of the group not yet
// charged, in the order they were assessed, each with the patient who paid
// it (hospital number and name), so that the receipt is charged to no one
// else.
void cashReceiptExams(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("RADIOLOGY..spRadio_ListOutExams");
    expectArgs(ctx, args, procedure, {2});
    const QString receipt =
        requireText(ctx, procedure, QStringLiteral("the official receipt"), argText(args, 0));
    returnQuery(ctx, QStringLiteral("SELECT a.ItemID AS Code, e.Description, "
                                    "CASE WHEN ISNULL(a.Quantity, 0) = 0 THEN a.Amount "
                                    "ELSE a.Amount / a.Quantity END AS Price, "
                                    "ISNULL(a.Quantity, 1) AS Quantity, a.Amount, "
                                    "ISNULL(a.HospNum, '') AS HospNum, ISNULL(a.Name, '') AS PatientName%1 "
                                    "WHERE a.ORNumber = %2 AND a.Gtype = %3 AND %4 ORDER BY a.AssessID")
                         .arg(QLatin1String(kCashExamJoin), lit(receipt.trimmed()),
                              lit(argText(args, 1).trimmed()), QLatin1String(kCashPaidUncharged)));
}

// Section, search text: the section's paid assessment lines (its own and
// those filed under it) whose patient's name or receipt starts with the
// text. The patient, receipt and item are the second to fourth fields.
void cashPaidAssessmentLines(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("RADIOLOGY..spGlobal_CashCommunication"), {2});
    const QString section = lit(argText(args, 0).trimmed());
    const QString text = argText(args, 1).trimmed();
    returnQuery(ctx,
                QStringLiteral("SELECT a.RefNum AS [Assessment #], a.Name AS [Patient Name], "
                               "a.ORNumber AS [O.R. Number], a.ItemID AS [Item], "
                               "ISNULL(e.Description, ISNULL(f.Description, a.ItemID)) AS Description, "
                               "CAST(a.Amount AS numeric(12, 2)) AS Amount, a.HospNum, a.IDNum, a.RevenueID, "
                               "CONVERT(varchar(10), a.TransDate, 101) AS [Date], a.Quantity "
                               "FROM BILLING..tbCashAssessment a "
                               "LEFT JOIN RADIOLOGY..tbBillExamListing e "
                               "ON e.RevenueID = a.RevenueID AND e.ItemID = a.ItemID "
                               "LEFT JOIN Build_File..tbCoOtherRevenue f ON f.OtherRevenueID = a.ItemID "
                               "AND f.OtherSectionID = a.RevenueID "
                               "WHERE (a.RevenueID = %1 OR a.DepartmentID = %1) AND a.RecordStatus = '1' "
                               "AND ISNULL(a.ORNumber, '') <> '' AND (%2 OR a.ORNumber LIKE %3) "
                               "ORDER BY a.Name, a.TransDate, a.AssessID")
                    .arg(section, platform::SqlNameStarts(QStringLiteral("a.Name"), text), prefixLike(text)));
}

} // namespace

void registerCashListProcedures(ProcedureRegistry &registry)
{
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_CashList2"), cashListOfGroup);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_CashPatient"), cashPatientsBySurname);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_ListOutExams"), cashReceiptExams);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spGlobal_CashCommunication"), cashPaidAssessmentLines);
}

} // namespace server

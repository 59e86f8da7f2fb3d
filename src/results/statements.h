#pragma once
// Every statement result entry sends, each value quoted by
// platform::SqlLiteral. Texts that carry typed result text arrive here with
// their apostrophes already turned into backticks (BacktickText); the rest go
// in as typed. The wording (blanks, letter case, separators) is the
// department's own: the server's procedures match on it.

#include "common/statements.h"

#include <QString>
#include <QStringList>

namespace results::sql {

// --- Opening a request -------------------------------------------------------

QString ResultExists(const QString &requestNum, const QString &revenueId);
QString InquiryInterpret(const QString &gtype, const QString &requestNum, const QString &hospNum);
QString EditCountAndEquipment(const QString &requestNum, const QString &revenueId);
QString InquiryResult(const QString &gtype, const QString &requestNum);
// The interpretation a site that forces the manifest one opens with.
QString LoadInterpretation(const QString &gtype, const QString &requestNum, const QString &rtf,
                           const QString &doctorId, const QString &resultDate);
QString LoadRequest(const QString &gtype, const QString &requestNum);
QString NurseRemarks(const QString &revenueId, const QString &idNum, const QString &examCode);
QString PrintDiagnosis(const QString &requestNum, const QString &revenueId);
QString ResultVersions(const QString &historyTable, const QString &requestNum);
QString VersionRow(const QString &historyTable, const QString &requestNum, const QString &version);
QString PatientBirthDate(const QString &hospNum);
QString DoctorOfUser(const QString &employeeCode);
QString Findings(const QString &idNum);
QString FindingsNote(const QString &idNum);
// The rad tech of a result, by the section form whose tables it reads.
QString RadTechOfResult(const QString &sectionForm, const QString &requestNum);
// The reading doctor chosen on a request not yet resulted.
QString RequestReader(const QString &revenueId, const QString &requestNum);
QString VerifyRights(const QString &employeeCode);
QString RevenueOfGroup(const QString &gtype);
QString Classification(const QString &requestNum, const QString &revenueId, const QString &hospNum,
                       bool withNumCase);

// --- Saving --------------------------------------------------------------------

QString ResultOfExam(const QString &requestNum, const QString &examCode);
// The 34 values of RADIOLOGY..spRadio_SaveResult, in order; value 13 to 17,
// 23, 30 and 31 are the fixed ones the procedure is always given.
QString SaveResult(const QStringList &values);
QString SaveRetrieve(const QStringList &values);
QString SaveVersion(const QStringList &values);
QString UpdateFileNumber(const QString &hospNum, const QString &fileNo, const QString &gtype,
                         const QString &requestNum);
// The section result table as the edit-count and verifier statements name it.
QString EditCountTable(const QString &sectionForm);
QString VerifierTable(const QString &sectionForm);
// Holds the stored result for this save's transaction (it changes nothing):
// a second workstation saving the same result waits here until this save
// ends, and then reads the text this one stored.
QString HoldResult(const QString &sectionForm, const QString &requestNum, const QString &revenueId);
// Raises the stored count on the server, so that two workstations verifying
// the same result both count.
QString RaiseEditCount(const QString &sectionForm, const QString &requestNum, const QString &revenueId);
// A result verified again with another text was never printed or sent as
// it now reads: it is no longer released.
QString ClearReleased(const QString &sectionForm, const QString &requestNum, const QString &revenueId);
// Sets only the verifier columns given a value: an empty one keeps what is
// stored. "" when both are empty (nothing to write).
QString SetVerifiers(const QString &sectionForm, const QString &verifier1, const QString &verifier2,
                     const QString &requestNum, const QString &revenueId);
using common::statements::LogUserUpdate;

// --- Supplies of the exam ----------------------------------------------------------

// The supplies built into an exam (mode '0' of the procedure).
QString ExamSupplies(const QString &revenueId, const QString &examCode);
// The stock-card departments active in a section form; "" for no form.
QString StockCardDepartments(const QString &sectionForm);

// --- Printing ----------------------------------------------------------------

QString DeleteStaging(const QString &employeeCode, const QString &admissionNum);
// The 28 values of the direct print's staging, in order.
QString StageDirectPrint(const QStringList &values);

// --- Closing -------------------------------------------------------------------

QString GenerateViewerUrl(const QString &requestNum, const QString &revenueId, const QString &hospNum,
                          const QString &credential, const QString &birth, const QString &patientName,
                          const QString &radiologist);

} // namespace results::sql

#pragma once
// The road by which a result reaches the preview, paper or PDF: staging the
// result on the server, composing the printed sections and acting by the
// department's print mode (numbered setting 38):
//   0 report engine; 1 sections composed, then the report engine;
//   2 the server's header and footer template, previewed;
//   3 sections composed, previewed as pages;
//   4 the in-house report component prints the customised result report.
//
// Result entry hands over what its window holds (ResultPrintState) and keeps
// one ResultComposer per window; the preview's Print uses a composer of its
// own. Nothing here needs a result-entry window.
//
//   resultprint::ResultComposer composer;                 // logos by the site
//   resultprint::ResultPrintState state = ...;            // from the window
//   resultprint::PreviewCommand(state, composer);         // "Previe&w"
//   resultprint::PrintStoredVersion(state);               // versions panel

#include "resultprint/result_document.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace resultprint {

// What the result-entry window holds that printing reads.
struct ResultPrintState {
    // The request as opened.
    QString ReqRevenueID, ReqGType, ReqRequestNum, ResultStatus, ResultEquipment, PatientCivilStatus,
        PatientBirthDate, ResultTranscribedByID;
    // Cleared by every print from the preview command.
    QString ResultVerifierID;
    // The stored version opened in the versions panel ("" when none).
    QString SelectedVersion;
    // Entry fields.
    QString txtSname, txtFname, txtMname, txtHospNo, txtAdmNo, txtTransNo, txtTransNum, txtTransDate,
        txtRoomNo, txtTest, txtAge, txtAddress, txtTelNum, txtFileNo, txtControlNum, txtNumcase, txtDoctor;
    // The date the request was made, printed as the date requested (the
    // request-date box of a stored result shows the result's date).
    QString RequestDate;
    bool Male = true;
    QDateTime ExamDate;
    QString txtRadio, txtRadioID, txtRadio2, txtRadioID2, txtRadio3, txtRadioID3, txtRadio4, txtRadioID4,
        txtRadTechID;
    // The whole-document RTF of the result text.
    QString ResultRTF;
};

// The composer object: the twelve documents of one printed result and the
// site texts they are composed with. The logos are set when it is made.
class ResultComposer {
public:
    ResultComposer();
    ResultDocument &document() { return doc_; }
    const SiteTexts &site() const { return site_; }

private:
    ResultDocument doc_;
    SiteTexts site_;
};

// The two kinds of staging: the preview command's, and a stored version's
// (line 1 always "name, title"; values 29 and 30 the third and fourth
// radiologists; never a case number; its own audit text).
enum class Staging { Preview, Version };

// The staged values that name people, as every staging of a printed result
// gives them: the patient (value 1), the requesting doctor (3) and the
// second to fourth readers with their titles (19, 23, 24).
struct StagedNames {
    QString patient, doctor, reader2, reader3, reader4;
};
StagedNames StagingNames(const ResultPrintState &state);

// The 30 or 31 staging values of a print (`verified`: the result is).
QStringList StagingValues(const ResultPrintState &state, Staging kind, bool verified,
                          const QString &userCode);
// Deletes the user's row of the admission, stages the result and writes the
// audit row, in one transaction. Raises on failure (nothing stays).
void StageResult(const ResultPrintState &state, Staging kind, const QString &userCode);

// What a print command ended with, for the caller and its tests.
enum class PrintOutcome {
    Nothing,         // nothing further (a mode without a printer path)
    Refused,         // a message told why (nothing printed)
    ReportEngine,    // printed or viewed through the report engine
    Previewed,       // the page preview opened
    TemplatePreview, // the server template previewed
    Component,       // printed by the in-house report component
    Formatted,       // the formatted result report
};

// "Previe&w" (also after Draft & Print and Verify & Print): stages, composes
// and acts by the print mode. `composer` is the window's.
PrintOutcome PreviewCommand(ResultPrintState &state, ResultComposer &composer);
// The versions panel's "Print Result": stages the chosen version and prints
// through the report engine whatever the print mode.
PrintOutcome PrintStoredVersion(ResultPrintState &state);

// Re-reads the staged row and prints it as pages (every mode but 2). False
// when nothing reached the printer (no staged row: a message).
bool PrintResult(ResultComposer &composer, const QString &requestNum, const QString &hospNum,
                 const QString &userId, const QString &revenueId);
// The server template: previewed (forPrint false) or printed.
bool PrintResultSP(ResultComposer &composer, const QString &requestNum, const QString &hospNum,
                   const QString &userId, bool forPrint, const QString &revenueId);

// The report engine with RadioResult.rpt; `reportUser` is the user the
// report prints as (field 4).
bool PrintResultReport(const ResultPrintState &state, const QString &reportUser);
bool PrintFormattedResult(const ResultPrintState &state);
// "LAST, FIRST MIDDLE" of a user (fullName), else the logged-in user's initials.
QString GetUserFullName(const QString &userId, bool fullName);

// Lays the composed document out into the preview's pages and shows the
// preview; false when it did not open (no printer: "Printer Error").
bool PreviewResult(ResultDocument &doc, const QString &revenueId, const QString &requestNum);

// At a site with client switch 3 the print mode follows the result text:
// CheckResultTable (the result window's load) says "No table found in
// interpretation." and sets print mode 1 for a text without a table, else
// previews the composed pages as PreviewComposedPages does (print mode 3).
// Both read the result text from the composer's document as it stands.
void CheckResultTable(ResultComposer &composer, const QString &revenueId, const QString &requestNum);
void PreviewComposedPages(ResultComposer &composer, const QString &revenueId, const QString &requestNum);

// The request the preview's Print prints again.
struct PreviewRequest {
    QString requestNum, hospNum, revenueId, gtype, requestStatus, userId, revType;
    // True when the result the preview shows was withdrawn since it was
    // shown; asked again with the result's row held by the release.
    std::function<bool()> withdrawnSinceShown;
};
// The preview's Print: prints the staged row again; when it printed, marks
// a verified result released in its section's result table and writes the
// audit row, together. False when nothing printed.
bool PrintFromPreview(const PreviewRequest &request);

} // namespace resultprint

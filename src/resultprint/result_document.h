#pragma once
// The composed result: twelve rich-text documents that every page layout
// receives in one fixed order, the result text first, then the sections
// composed around it (header, end of report, signatories, disclaimer, draft
// notice, print date, patient and request blocks, two logos).
//
//   resultprint::ResultDocument doc;             // every box empty
//   doc.setRtf(resultprint::Body, editor.TextRTF());
//   resultprint::SiteTexts site = resultprint::LoadSiteTexts();
//   doc.setRtf(resultprint::Header, resultprint::ComposeHeader(site, "XR", true));
//
// The composers are plain functions: each returns the whole RTF document of
// its box. Every value they splice in is escaped for RTF, so a name with a
// brace, a backslash or an accent prints as written.

#include <QString>

#include <array>
#include <memory>

class QTextDocument;

namespace resultprint {

// Position of each box in the composed result (0-based).
enum Box {
    Body = 0,      // the result text
    Header,        // report header
    EndOfReport,   // end-of-report line
    Signatories,   // first signatory box
    CoSignatories, // second signatory box
    Disclaimer,
    DraftNotice,
    PrintDate, // print date and form code
    PatientInfo,
    RequestInfo,
    Logo1,
    Logo2,
};
inline constexpr int kBoxCount = 12;

class ResultDocument {
public:
    ResultDocument();
    ~ResultDocument();
    ResultDocument(const ResultDocument &) = delete;
    ResultDocument &operator=(const ResultDocument &) = delete;

    // Replaces the box's whole document; "" empties it.
    void setRtf(int box, const QString &rtf);
    // The RTF last given to the box (as given).
    QString rtf(int box) const;
    QTextDocument &document(int box);
    const QTextDocument &document(int box) const;
    // The plain text of the box (its characters, paragraph marks as "\n").
    QString plainText(int box) const;
    // Empties the result text and the nine composed sections; the logos stay.
    void clearComposed();

private:
    std::array<QString, kBoxCount> rtf_;
    std::array<std::unique_ptr<QTextDocument>, kBoxCount> docs_;
};

// The site's own texts for the header, from the institution record.
struct SiteTexts {
    QString name;       // institution's name
    QString address;    // street address
    QString trunks;     // trunk numbers
    QString petCtLocal; // PET/CT local extension
    QString nucLocal1;  // nuclear-medicine local extensions
    QString nucLocal2;
};
// Reads the institution record; empty texts when it has no row.
SiteTexts LoadSiteTexts();

// --- Composers: each the whole RTF document of its box ----------------------

QString ComposeHeader(const SiteTexts &site, const QString &revenueId, bool forPrinting);
// `patientName`, `lastName`, `firstName`, `middleName`: as the requests table
// holds them for the request (empty when it has none).
QString ComposePatientInfo(const QString &patientName, const QString &lastName, const QString &firstName,
                           const QString &middleName, const QString &age, const QString &birthDate,
                           const QString &sex, const QString &requestingPhysician);
QString ComposeRequestInfo(const QString &hospNum, const QString &requestNum, const QString &roomNo,
                           const QString &patientType, const QString &revenueId, const QString &dateRequested,
                           const QString &procedureDate, const QString &dateFinalized,
                           const QString &caseNumber, bool forPrinting);
QString ComposeEndOfReport(const QString &resultDate);
// `revenueId`: the section of the opened request.
QString ComposeSignatories(const QString &revenueId, const QString &name1, const QString &name2,
                           const QString &title1);
QString ComposeCoSignatories(const QString &revenueId, const QString &name1, const QString &name2,
                             const QString &title);
QString ComposeDisclaimer();
QString ComposeDraftNotice(const QString &resultDate);
QString ComposePrintDate(const QString &printDate);

// A "name|title" value split in two; a missing part reads "" (an empty
// value is "|").
struct NameTitle {
    QString name;
    QString title;
    int parts = 0; // how many parts the value had
};
NameTitle SplitNameTitle(const QString &value);

// The staged values the signatory boxes are composed from.
struct SignatoryValues {
    QString radiologist; // "name|title"
    QString verifier;    // "name|title"
    QString radiologist2;
    QString radiologist3;
};
// Composes both signatory boxes by the request's section ("P4" arranges
// the names apart from every other section).
void ComposeSignatoryBoxes(ResultDocument &doc, const QString &revenueId, const SignatoryValues &values);

// A result text holds a table when its RTF has "\cell" (any letter case).
bool HasTable(const QString &rtf);

} // namespace resultprint

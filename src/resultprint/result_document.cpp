/*
 * Builds the fixed sections of a printed imaging result as RTF strings and holds a result's boxes,
 * each as its RTF source beside the QTextDocument parsed from it. The site texts come from one
 * database row; the Compose functions only join strings, putting escaped values inside a common
 * RTF frame, and the revenue ID chooses the wording and who signs where. ComposeSignatoryBoxes
 * stores its two sections itself, while the other composers return RTF for the caller to pass to
 * setRtf. The header and the patient and request blocks share measurements in twips, so a change
 * of line height or line count in one has to be matched in the others.
 */
#include "resultprint/result_document.h"

#include "resultprint/statements.h"

#include "common/session.h"
#include "platform/richtext/rtf_codec.h"

#include <QTextDocument>

namespace resultprint {

namespace {

// Values go into the RTF escaped, so that what a user typed prints as typed.
QString v(const QString &text)
{
    return platform::rtf::escape(text);
}

// Opens an RTF group and leaves it open, so text begun with this frame must end with kFrameAEnd.
// Font f0 is Arial and colour 1 is black, which the \f0 and \cf1 in the composers refer to.
const QString kFrameA =
    QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fcharset0 "
                   "Arial;}{\\f1\\fswiss Arial;}}{\\colortbl ;\\red0\\green0\\blue0;}");
const QString kFrameAEnd = QStringLiteral("\\par }");
// This frame and kFrameC have no closing constant: the strings appended to them carry their own
// final brace. This one has no colour table, so text in it should not use \cf1.
const QString kFrameB = QStringLiteral(
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang13321{\\fonttbl{\\f0\\fnil\\fcharset0 "
    "Arial;}}{\\*\\generator Riched20 10.0.10240}\\viewkind4\\uc1 ");
// Colour 1 is a grey here, not the black of kFrameA, and f0 is Courier.
const QString kFrameC = QStringLiteral(
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang13321{\\fonttbl{\\f0\\fnil\\fcharset0 "
    "Courier;}}{\\colortbl ;\\red102\\green102\\blue102;}{\\*\\generator Riched20 "
    "10.0.10240}\\viewkind4\\uc1 ");
// Starts a fresh centred paragraph in bold. The later \fs18 overrides \fs24, so names print at 9
// points (RTF sizes are half points). It holds no \par, so by itself it does not move to a new
// line.
const QString kOpen = QStringLiteral("\\viewkind4\\uc1\\pard\\qc\\f0\\fs24\\cf1\\b\\fs18 ");
const QString kTitle = QStringLiteral("\\par\\b0 ");
// Unlike kOpen this begins with \par and has no \pard, so the new line keeps the centring that
// kOpen set.
const QString kNext = QStringLiteral("\\par\\b\\fs18 ");

} // namespace

ResultDocument::ResultDocument()
{
    // Every slot gets a document here because setRtf, document and plainText dereference the slots
    // without a null check.
    for (auto &doc : docs_)
        doc = std::make_unique<QTextDocument>();
}

ResultDocument::~ResultDocument() = default;

// The one step that keeps source and parsed document together. The box is checked by at(), which
// throws std::out_of_range for a bad index before anything is changed.
void ResultDocument::setRtf(int box, const QString &rtf)
{
    rtf_.at(box) = rtf;
    QTextDocument &doc = *docs_.at(box);
    if (rtf.isEmpty())
        doc.clear();
    else
        platform::rtf::read(rtf, &doc);
}

// Gives back the string last passed to setRtf. Changes made directly through document() do not
// appear in it.
QString ResultDocument::rtf(int box) const
{
    return rtf_.at(box);
}

QTextDocument &ResultDocument::document(int box)
{
    return *docs_.at(box);
}

const QTextDocument &ResultDocument::document(int box) const
{
    return *docs_.at(box);
}

QString ResultDocument::plainText(int box) const
{
    return docs_.at(box)->toPlainText();
}

void ResultDocument::clearComposed()
{
    // Walks the box numbers with both ends included, so it depends on the order of the
    // enumerators: a box numbered outside Body to RequestInfo keeps its content.
    for (int box = Body; box <= RequestInfo; ++box)
        setRtf(box, QString());
}

SiteTexts LoadSiteTexts()
{
    SiteTexts site;
    platform::Recordset rs = common::Open(sql::SiteTexts());
    // Without a row the texts stay as default-constructed, and only the first row is read when
    // there are several.
    if (rs.Eof()) return site;
    site.name = rs.Text(QStringLiteral("Company"));
    site.address = rs.Text(QStringLiteral("Address1"));
    site.trunks = rs.Text(QStringLiteral("TelNo"));
    site.petCtLocal = rs.Text(QStringLiteral("PETCTLocal"));
    site.nucLocal1 = rs.Text(QStringLiteral("NucMedLocal1"));
    site.nucLocal2 = rs.Text(QStringLiteral("NucMedLocal2"));
    return site;
}

namespace {

// A rule across the header: as many underscores as the narrowest page's
// header box holds on one line (A4 less two margins: 9106 twips; an
// underscore of 10 points is at most 111 twips wide).
QString headerRule()
{
    // 80 underscores at 111 twips take at most 8880 of the 9106 twips. A rule that wrapped would
    // add a line and push everything below it down.
    return QString(80, QLatin1Char('_'));
}

// The room between the header's two rules that the patient and request
// blocks print in: seven lines of theirs and a little air above and below.
constexpr int kHeaderGap = 7 * 200 + 2 * 100;

} // namespace

// Every line of the header has a height of its own (exact line spacing), so
// that the rules and the room between them stand where the section's print
// layout places the patient and request blocks, whatever font the
// workstation substitutes.
QString ComposeHeader(const SiteTexts &site, const QString &revenueId, bool forPrinting)
{
    Q_UNUSED(forPrinting); // the preview and the paper print the same header
    QString s = kFrameA;
    // A negative \sl value is an exact height in twips, so -320 gives a 16-point line for the
    // 12-point name, even with a taller substitute font.
    s += QStringLiteral("\\viewkind4\\uc1\\pard\\qc\\sl-320\\slmult0\\f0\\fs22  \\cf1\\b  \\fs24 ") +
         v(site.name);
    // A thin spacer line of 60 twips, 3 points, between the name and the address.
    s += QStringLiteral("\\par \\sl-60\\slmult0\\fs4");
    s += QStringLiteral("\\par \\sl-240\\slmult0\\fs18 ") + v(site.address);
    if (revenueId == QLatin1String("P4"))
        s += QStringLiteral("\\par Tel. No: ") + v(site.trunks) + QStringLiteral(" local ") +
             v(site.petCtLocal);
    else if (revenueId == QLatin1String("NU"))
        s += QStringLiteral("\\par Tel. No: ") + v(site.trunks) + QStringLiteral(" local ") +
             v(site.nucLocal1) + QStringLiteral(" / ") + v(site.nucLocal2);
    else
        s += QStringLiteral("\\par Tel # ") + v(site.trunks);
    static const QList<QPair<QString, QString>> units = {
        {QStringLiteral("P4"),
         QStringLiteral("POSITRON EMISSION TOMOGRAPHY/COMPUTED TOMOGRAPHY \\par (PET/CT) UNIT")},
        {QStringLiteral("NU"), QStringLiteral("NUCLEAR MEDICINE DIVISION")},
        {QStringLiteral("C1"), QStringLiteral("CARDIOVASCULAR CATHETERIZATION AND RADIOLOGY UNIT")},
        {QStringLiteral("XR"), QStringLiteral("DIAGNOSTIC X-RAY SECTION")},
        {QStringLiteral("CT"), QStringLiteral("C.T. SCAN SECTION")},
        {QStringLiteral("RI"), QStringLiteral("MAGNETIC RESONANCE IMAGING SECTION")},
        {QStringLiteral("US"), QStringLiteral("ULTRASOUND SECTION")},
    };
    // The fallback for a revenue ID that is not in the table. Each unit line restarts with \plain
    // and sets a 260-twip line height that the lines below inherit.
    QString unit = QStringLiteral("\\par \\plain \\sl-260\\slmult0\\b   \\fs20 RADIOLOGY DEPARTMENT");
    for (const auto &[code, text] : units)
        if (revenueId == code) unit = QStringLiteral("\\par \\plain \\sl-260\\slmult0\\b  \\fs20 ") + text;
    s += unit;
    s += QStringLiteral("\\par MEDICAL IMAGING REPORT");
    // Every header has the same number of lines, the PET/CT unit line two.
    if (revenueId != QLatin1String("P4")) s += QStringLiteral("\\par ");
    s += QStringLiteral("\\par \\plain\\ul\\fs20\\b ") + headerRule();
    s += QStringLiteral("\\plain\\par \\sl-") + QString::number(kHeaderGap) + QStringLiteral("\\slmult0 ");
    s += QStringLiteral("\\par \\sl-260\\slmult0\\plain\\ul\\fs20\\b ") + headerRule() +
         QStringLiteral("\\plain");
    return s + kFrameAEnd;
}

// The patient and request blocks: 8 points, one line every 200 twips, as the
// room between the header's rules is measured.
QString ComposePatientInfo(const QString &patientName, const QString &lastName, const QString &firstName,
                           const QString &middleName, const QString &age, const QString &birthDate,
                           const QString &sex, const QString &requestingPhysician)
{
    QString s = kFrameA;
    // From 28 characters on, the middle name moves to a line of its own and the separate name
    // parts are printed instead of patientName; 27 still fits on one line. The block then has six
    // lines, still within the seven the header leaves room for.
    const bool twoLines = patientName.size() >= 28;
    // The tab stop at 1300 twips lines up the values; \sl-200 is the line height that kHeaderGap
    // counts with.
    s += QStringLiteral("\\pard\\ql\\sl-200\\slmult0\\tx1300 \\plain \\fs16\\b NAME\\b0\\tab : ");
    if (twoLines)
        s += v(lastName) + QStringLiteral(", ") + v(firstName) + QStringLiteral("\\par\\tab   ") +
             v(middleName);
    else
        s += v(patientName);
    s += QStringLiteral("\\par \\b DOB\\b0\\tab : ") + v(birthDate) + QStringLiteral("  \\b AGE:\\b0  ") +
         v(age);
    s += QStringLiteral("\\par \\b SEX\\b0\\tab : ") + v(sex);
    s += QStringLiteral("\\par \\b REQUESTING\\b0\\tab : ") + v(requestingPhysician);
    // The second half of the label begun on the line above, so it has no value.
    s += QStringLiteral("\\par \\b PHYSICIAN\\b0 \\plain");
    return s + kFrameAEnd;
}

// One label a line, the values in one column, so that no value is pushed
// under its label whatever its length.
QString ComposeRequestInfo(const QString &hospNum, const QString &requestNum, const QString &roomNo,
                           const QString &patientType, const QString &revenueId, const QString &dateRequested,
                           const QString &procedureDate, const QString &dateFinalized,
                           const QString &caseNumber, bool forPrinting)
{
    Q_UNUSED(forPrinting); // the preview and the paper print the same block
    QString s = kFrameA;
    // Seven lines of 200 twips make 1400, the full count in kHeaderGap. An eighth line would use
    // up the 200 twips of air, so adding one means raising kHeaderGap too. The longer labels need
    // a tab stop further right than the patient block's.
    s += QStringLiteral("\\pard\\ql\\sl-200\\slmult0\\tx2100 \\plain \\fs16\\b HOSP.No.\\b0\\tab : ") +
         v(hospNum);
    s += QStringLiteral("\\par \\b ACCESSION NO.\\b0\\tab : ") + v(requestNum);
    s += QStringLiteral("\\par \\b ROOM NO.\\b0\\tab : ") + v(roomNo);
    // A nuclear-medicine request shows its case number in place of the patient type.
    if (revenueId == QLatin1String("NU"))
        s += QStringLiteral("\\par \\b NucMed Number\\b0\\tab : ") + v(caseNumber);
    else
        s += QStringLiteral("\\par \\b PATIENT TYPE\\b0\\tab : ") + v(patientType);
    s += QStringLiteral("\\par \\b DATE REQUESTED\\b0\\tab : ") + v(dateRequested);
    s += QStringLiteral("\\par \\b DATE OF PROCEDURE\\b0\\tab : ") + v(procedureDate);
    s += QStringLiteral("\\par \\b DATE FINALIZED\\b0\\tab : ") + v(dateFinalized);
    s += QStringLiteral("\\plain");
    return s + kFrameAEnd;
}

QString ComposeEndOfReport(const QString &resultDate)
{
    QString s =
        kFrameA + QStringLiteral("\\viewkind4\\uc1\\pard\\qc\\f0\\fs24\\cf1\\b\\fs18 -END OF REPORT-");
    // An empty result date means not finalized: the signed-out line is left out here, and
    // ComposeDraftNotice prints its draft warning for the same condition. Both should be given the
    // same date.
    if (!resultDate.isEmpty()) s += QStringLiteral("\\par **REPORT ELECTRONICALLY SIGNED OUT**");
    return s + kFrameAEnd;
}

// The code adds ", M.D." to name1, so the name must come without it or it prints twice. Outside
// NU, a missing name leaves blank lines in the same number, so the other signatory keeps its
// place.
QString ComposeSignatories(const QString &revenueId, const QString &name1, const QString &name2,
                           const QString &title1)
{
    QString s = kFrameA;
    // NU prints a single signatory; name2 is not used in this branch.
    if (revenueId == QLatin1String("NU")) {
        if (!name1.isEmpty())
            s += kOpen + v(name1) + QStringLiteral(", M.D.") + kTitle + v(title1) + kOpen + kTitle;
        else
            s += QStringLiteral("\\par\\b  \\fs18 ") + kTitle + kOpen + kTitle;
    } else if (revenueId == QLatin1String("P4")) {
        s += !name1.isEmpty() ? kOpen + v(name1) + QStringLiteral(", M.D.") + kTitle + v(title1)
                              : kOpen + kTitle;
        s += !name2.isEmpty() ? kNext + v(name2) + kTitle + QStringLiteral("NUCLEAR MEDICINE PHYSICIAN")
                              : kNext + kTitle;
    } else {
        // Here name2 comes first, as the resident or fellow, and name1 signs below with its title.
        s += !name2.isEmpty() ? kOpen + v(name2) + QStringLiteral("\\par\\b0 RESIDENT/FELLOW")
                              : kOpen + kTitle;
        s += !name1.isEmpty() ? kNext + v(name1) + QStringLiteral(", M.D.") + kTitle + v(title1)
                              : kNext + kTitle;
    }
    return s + kFrameAEnd;
}

QString ComposeCoSignatories(const QString &revenueId, const QString &name1, const QString &name2,
                             const QString &title)
{
    // Only the last branch prints this suffix; NU and P4 use fixed wording and ignore the title.
    // Any other title leaves it empty.
    QString suffix;
    if (title.compare(QLatin1String("Nurse"), Qt::CaseInsensitive) == 0)
        suffix = QStringLiteral(", RN");
    else if (title.compare(QLatin1String("Radiologic Technologist"), Qt::CaseInsensitive) == 0)
        suffix = QStringLiteral(", RRT");
    const QString n1 = name1.trimmed();
    const QString n2 = name2.trimmed();
    // Two line breaks, as many as a second name with its title takes, so the block is equally high
    // with or without one.
    const QString emptySecond = kNext + QStringLiteral("\\par\\b0\\fs18 ");
    QString s = kFrameA;
    if (revenueId == QLatin1String("NU")) {
        s += !n1.isEmpty() ? kOpen + v(n1) + QStringLiteral(", M.D.") + kTitle +
                                 QStringLiteral("NUCLEAR MEDICINE PHYSICIAN")
                           : kOpen + kTitle;
        s +=
            !name2.isEmpty() ? kNext + v(n2) + QStringLiteral("\\par\\b0\\fs18 CO-RADIOLOGIST") : emptySecond;
    } else if (revenueId == QLatin1String("P4")) {
        s += !n1.isEmpty() ? kOpen + v(n1) + kTitle + QStringLiteral("RADIOLOGIST") : kOpen + kTitle;
        s += !name2.isEmpty() ? kNext + v(n2) + QStringLiteral("\\par\\b0\\fs18 RADIOLOGIST") : emptySecond;
    } else {
        s += !name1.isEmpty() ? kOpen + v(n1) + suffix + kTitle + v(title.trimmed()) : kOpen + kTitle;
        s += !name2.isEmpty() ? QStringLiteral("\\par\\b\\qc\\fs18 ") + v(n2) +
                                    QStringLiteral("\\par\\b0\\fs18 CO-RADIOLOGIST")
                              : emptySecond;
    }
    return s + kFrameAEnd;
}

QString ComposeDisclaimer()
{
    return kFrameB +
           QStringLiteral(
               "\\pard\\qc\\f0\\fs17 *The above mentioned report is subjective medical opinion only "
               "based on the objective imaging findings"
               "\\par and should be correlated with the durovidl, biochemical, microbiological and "
               "other parameters before it can be"
               "\\par used as a basis for management.\\lang9"
               "\\par}");
}

QString ComposeDraftNotice(const QString &resultDate)
{
    if (resultDate.isEmpty())
        return kFrameC +
               QStringLiteral("\\pard\\sa200\\sl276\\slmult1\\qc\\cf1\\f0\\fs16 *Unofficial Result: This is "
                              "a Draft Report and will not be used for diagnostic study. \\par}");
    // A finalized result still gets a valid document with one blank line, not an empty string.
    return kFrameC + QStringLiteral("\\pard\\sa200\\sl276\\slmult1\\qc\\cf1\\f0\\fs18\\par}");
}

QString ComposePrintDate(const QString &printDate)
{
    return kFrameA + QStringLiteral("\\viewkind4\\uc1\\pard\\f0\\fs18 \\cf1 PRINT DATE: ") + v(printDate) +
           QStringLiteral(" \\Tab\\Tab\\Tab\\Tab\\Tab\\B RAD-QPF-001C \\B0") + kFrameAEnd;
}

NameTitle SplitNameTitle(const QString &value)
{
    // An empty value becomes "|" so that it counts as two empty parts. "A|B" gives name A and
    // title B; "A" gives one part and an empty title; in "A|B|C" the third piece is counted in
    // parts but otherwise dropped.
    const QStringList parts = (value.isEmpty() ? QStringLiteral("|") : value).split(QLatin1Char('|'));
    NameTitle out;
    out.parts = int(parts.size());
    out.name = parts.value(0);
    out.title = parts.value(1);
    return out;
}

// Only the radiologist and verifier values are split at the bar; radiologist2 and radiologist3 are
// printed as they come. For P4 the verifier signs beside the radiologist and the second and third
// radiologists co-sign. Elsewhere the second radiologist is passed with the first, and the
// verifier moves to the co-signatories with the third.
void ComposeSignatoryBoxes(ResultDocument &doc, const QString &revenueId, const SignatoryValues &values)
{
    const NameTitle radiologist = SplitNameTitle(values.radiologist);
    const NameTitle verifier = SplitNameTitle(values.verifier);
    if (revenueId == QLatin1String("P4")) {
        doc.setRtf(Signatories,
                   ComposeSignatories(revenueId, radiologist.name, verifier.name, radiologist.title));
        doc.setRtf(CoSignatories,
                   ComposeCoSignatories(revenueId, values.radiologist2, values.radiologist3, verifier.title));
    } else {
        doc.setRtf(Signatories,
                   ComposeSignatories(revenueId, radiologist.name, values.radiologist2, radiologist.title));
        doc.setRtf(CoSignatories,
                   ComposeCoSignatories(revenueId, verifier.name, values.radiologist3, verifier.title));
    }
}

bool HasTable(const QString &rtf)
{
    // RTF ends each table cell with \cell, so finding that word in the source is enough and
    // nothing is parsed. The match also takes in \cellx, which sets cell borders in a row
    // definition.
    return rtf.contains(QLatin1String("\\cell"), Qt::CaseInsensitive);
}

} // namespace resultprint

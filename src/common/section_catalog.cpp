/*
 * Builds one fixed table describing each kind of radiology section and answers look-ups into it by
 * form, group or section code. A section code is first turned into a form, from the session's
 * shared state or, failing that, from the database, and the form then picks the entry. Exam
 * masters take another path: they are matched on the section code itself. Look-ups that match
 * nothing end at the last entry, so callers get a usable reference and need no null check.
 */
#include "common/section_catalog.h"

#include "common/session.h"
#include "common/statements.h"

namespace common {

namespace {

// Leaves SectionColumn empty, as the table holds one section's exams, and sets Section, the code
// ExamMasterOfSection matches on.
ExamMaster ownMaster(const char *table, const char *idColumn, const char *section)
{
    return {QStringLiteral("Build_File..") + QLatin1String(table),
            QLatin1String(idColumn),
            {},
            QLatin1String(section)};
}

// The reverse of ownMaster: SectionColumn is set because the rows of several sections lie
// together, and Section stays empty so that no code matches it.
ExamMaster otherRevenueMaster()
{
    return {QStringLiteral("Build_File..tbCoOtherRevenue"),
            QStringLiteral("OtherRevenueID"),
            QStringLiteral("OtherSectionID"),
            {}};
}

std::vector<SectionKind> buildCatalog()
{
    using S = SharedValues;
    auto kind = [](const char *form, const char *group, ExamMaster exams, const char *flag, QString S::*slot,
                   const char *letter, const char *request, const char *result, const char *history,
                   const char *interpretation, const char *title) {
        SectionKind k;
        k.Form = QLatin1String(form);
        k.Group = QLatin1String(group);
        k.Exams = std::move(exams);
        k.CashBasisFlag = QLatin1String(flag);
        k.SlipSlot = slot;
        k.SlipLetter = QLatin1String(letter);
        // Only MRI's counter table may lack its row without it being an error.
        k.MissingCounterGivesEmpty = slot == nullptr || slot == &S::SlipNumMRI;
        k.RequestTable = QLatin1String(request);
        k.ResultTable = QLatin1String(result);
        k.HistoryTable = QLatin1String(history);
        k.InterpretationTable = QLatin1String(interpretation);
        k.Title = QLatin1String(title);
        return k;
    };
    // "OTHER" must stay last, because OtherSectionKind takes the back of the list; a new kind goes
    // before it.
    return {
        kind("CTSCAN", "1", ownMaster("tbCoCTExam", "CTExamID", "CT"), "OkeyCT", &S::SlipNumCTScan, "S",
             "tbCTRequest", "tbCTResult", "tbCTResultHistory", "tbCTInterpretation", "C.T. SCAN SECTION"),
        kind("XRAY", "2", ownMaster("tbCoXrayExam", "XrayExamID", "XR"), "OkeyXRay", &S::SlipNumXRay, "X",
             "tbXRRequest", "tbXRResult", "tbXrResultHistory", "tbXRInterpretation", "X-RAY SECTION"),
        kind("ULTRA", "3", ownMaster("tbCoUltraExam", "UltraExamID", "US"), "OkeyUltra",
             &S::SlipNumUltrasound, "U", "tbULRequest", "tbULResult", "tbUltraResultHistory",
             "tbULInterpretation", "ULTRASOUND SECTION"),
        kind("MRI", "4", otherRevenueMaster(), "OkeyMRI", &S::SlipNumMRI, "N", "tbMRIRequest", "tbMRIResult",
             "tbMRIResultHistory", "tbMRIInterpretation", "MRI SECTION"),
        kind("MAMMO", "5", otherRevenueMaster(), "OkeyMM", &S::SlipNumMammo, "M", "tbMammoMaster",
             "tbMammoResult", "tbMAMMOResultHistory", "tbMMInterpretation", "MAMMOGRAPHY SECTION"),
        kind("OBULTRA", "6", otherRevenueMaster(), "OkeyOB", &S::SlipNumOBUltrasound, "W", "tbOBULRequest",
             "tbOBULResult", "tbOBResultHistory", "tbOBInterpretation", "OB ULTRASOUND SECTION"),
        kind("NUCLEAR", "7", ownMaster("tbCoNucExam", "NucExamID", "NU"), "OkeyNU", &S::SlipNumNuclear, "K",
             "tbNucMaster", "tbNucLogBook", "tbNucResultHistory", "tbNUInterpretation", "NUCLEAR SECTION"),
        kind("OTHER", "", otherRevenueMaster(), "", nullptr, "", "tbRequestMaster", "tbResultMaster",
             "tbRadioResultHistory", "tbInterpretationTempMaster", ""),
    };
}

// The first match wins. The last entry is never tested, only returned as the fallback: an empty
// group or the form "OTHER" reaches it that way.
template <typename Matches> const SectionKind &find(Matches matches)
{
    for (const SectionKind &k : SectionCatalog())
        if (&k != &OtherSectionKind() && matches(k)) return k;
    return OtherSectionKind();
}

} // namespace

const std::vector<SectionKind> &SectionCatalog()
{
    // Built once, on the first call, and never changed after, so references to entries stay valid
    // and find can compare their addresses.
    static const std::vector<SectionKind> catalog = buildCatalog();
    return catalog;
}

const SectionKind &OtherSectionKind()
{
    return SectionCatalog().back();
}

const SectionKind &SectionKindOfForm(const QString &form)
{
    return find([&](const SectionKind &k) { return k.Form == form; });
}

const SectionKind &SectionKindOfGroup(const QString &gtype)
{
    return find([&](const SectionKind &k) { return k.Group == gtype; });
}

QString SectionFormOf(const QString &revenueId)
{
    if (revenueId.isEmpty()) return {};
    // The current section first: a site may work under a code of its own
    // that the master does not hold ("O1" for its OB section).
    if (revenueId == Prog.CurrentRevenueID && !Prog.CurrentSectionForm.isEmpty())
        return Prog.CurrentSectionForm;
    // The first entry with the code decides, even if its form is empty; the database is then not
    // asked.
    for (const Section &s : Prog.Sections)
        if (s.RevenueID == revenueId) return s.Form;
    // Trimmed because forms are compared exactly: "XRAY " with a trailing blank would fall to the
    // other kind.
    platform::Recordset rs = Open(statements::SectionOfCode(revenueId, false));
    return rs.Eof() ? QString() : rs.Text(QStringLiteral("Form")).trimmed();
}

const SectionKind &SectionKindOfSection(const QString &revenueId)
{
    return SectionKindOfForm(SectionFormOf(revenueId));
}

// Can differ from the Exams of the section's kind: a section coded "C1" with form "CTSCAN" has the
// CT kind, yet its exams come from tbCoOtherRevenue, since only "CT" matches tbCoCTExam.
const ExamMaster &ExamMasterOfSection(const QString &revenueId)
{
    // An empty code would otherwise equal the empty Section of the first shared entry, MRI.
    if (!revenueId.isEmpty())
        for (const SectionKind &k : SectionCatalog())
            if (k.Exams.Section == revenueId) return k.Exams;
    return OtherSectionKind().Exams;
}

} // namespace common

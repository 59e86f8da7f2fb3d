#include "common/section_catalog.h"

namespace common {

namespace {

ExamMaster ownMaster(const char *table, const char *idColumn)
{
    return {QStringLiteral("Build_File..") + QLatin1String(table), QLatin1String(idColumn), {}};
}

ExamMaster otherRevenueMaster()
{
    return {QStringLiteral("Build_File..tbCoOtherRevenue"), QStringLiteral("OtherRevenueID"),
            QStringLiteral("OtherSectionID")};
}

std::vector<SectionKind> buildCatalog()
{
    using S = SharedValues;
    auto kind = [](const char *form, const char *group, QStringList codes, ExamMaster exams, const char *flag,
                   QString S::*slot, const char *letter, const char *request, const char *result,
                   const char *history, const char *interpretation, const char *title) {
        SectionKind k;
        k.Form = QLatin1String(form);
        k.Group = QLatin1String(group);
        k.Codes = std::move(codes);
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
    return {
        kind("CTSCAN", "1", {QStringLiteral("CT")}, ownMaster("tbCoCTExam", "CTExamID"), "OkeyCT",
             &S::SlipNumCTScan, "S", "tbCTRequest", "tbCTResult", "tbCTResultHistory", "tbCTInterpretation",
             "C.T. SCAN SECTION"),
        kind("XRAY", "2", {QStringLiteral("XR")}, ownMaster("tbCoXrayExam", "XrayExamID"), "OkeyXRay",
             &S::SlipNumXRay, "X", "tbXRRequest", "tbXRResult", "tbXrResultHistory", "tbXRInterpretation",
             "X-RAY SECTION"),
        kind("ULTRA", "3", {QStringLiteral("US")}, ownMaster("tbCoUltraExam", "UltraExamID"), "OkeyUltra",
             &S::SlipNumUltrasound, "U", "tbULRequest", "tbULResult", "tbUltraResultHistory",
             "tbULInterpretation", "ULTRASOUND SECTION"),
        kind("MRI", "4",
             {QStringLiteral("MR"), QStringLiteral("MI"), QStringLiteral("MS"), QStringLiteral("RI")},
             otherRevenueMaster(), "OkeyMRI", &S::SlipNumMRI, "N", "tbMRIRequest", "tbMRIResult",
             "tbMRIResultHistory", "tbMRIInterpretation", "MRI SECTION"),
        kind("MAMMO", "5", {QStringLiteral("MM"), QStringLiteral("MG")}, otherRevenueMaster(), "OkeyMM",
             &S::SlipNumMammo, "M", "tbMammoMaster", "tbMammoResult", "tbMAMMOResultHistory",
             "tbMMInterpretation", "MAMMOGRAPHY SECTION"),
        kind("OBULTRA", "6",
             {QStringLiteral("WC"), QStringLiteral("PG"), QStringLiteral("O1"), QStringLiteral("WH")},
             otherRevenueMaster(), "OkeyOB", &S::SlipNumOBUltrasound, "W", "tbOBULRequest", "tbOBULResult",
             "tbOBResultHistory", "tbOBInterpretation", "OB ULTRASOUND SECTION"),
        kind("NUCLEAR", "7", {QStringLiteral("NU")}, ownMaster("tbCoNucExam", "NucExamID"), "OkeyNU",
             &S::SlipNumNuclear, "K", "tbNucMaster", "tbNucLogBook", "tbNucResultHistory",
             "tbNUInterpretation", "NUCLEAR SECTION"),
        kind("OTHER", "", {}, otherRevenueMaster(), "", nullptr, "", "tbRequestMaster", "tbResultMaster",
             "tbRadioResultHistory", "tbInterpretationTempMaster", ""),
    };
}

template <typename Matches> const SectionKind &find(Matches matches)
{
    for (const SectionKind &k : SectionCatalog())
        if (&k != &OtherSectionKind() && matches(k)) return k;
    return OtherSectionKind();
}

} // namespace

const std::vector<SectionKind> &SectionCatalog()
{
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

const SectionKind &SectionKindOfCode(const QString &revenueId)
{
    return find([&](const SectionKind &k) { return k.Codes.contains(revenueId); });
}

const SectionKind &SectionKindOfGroup(const QString &gtype)
{
    return find([&](const SectionKind &k) { return k.Group == gtype; });
}

} // namespace common

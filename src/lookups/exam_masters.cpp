/*
 * Maps a section form's name to the table and columns that hold its exams, with one shared master
 * for every name not listed.
 */
#include "lookups/exam_masters.h"

namespace lookups {

const FormExams &ExamsOfForm(const QString &sectionForm)
{
    // Static, so the references handed out stay valid after the return; all five entries are built
    // on the first call.
    static const FormExams ct{QStringLiteral("Build_File..tbCoCTExam"), QStringLiteral("CTExamID"), {},
                              QStringLiteral("CT")};
    static const FormExams xray{QStringLiteral("Build_File..tbCoXrayExam"), QStringLiteral("XrayExamID"), {},
                                QStringLiteral("XR")};
    static const FormExams ultra{QStringLiteral("Build_File..tbCoUltraExam"), QStringLiteral("UltraExamID"), {},
                                 QStringLiteral("US")};
    static const FormExams nuclear{QStringLiteral("Build_File..tbCoNucExam"), QStringLiteral("NucExamID"), {},
                                   QStringLiteral("NU")};
    // The reverse of the four above: a section column is named and the own section is empty,
    // because the rows themselves tell the section.
    static const FormExams other{QStringLiteral("Build_File..tbCoOtherRevenue"), QStringLiteral("OtherRevenueID"),
                                 QStringLiteral("OtherSectionID"), {}};
    if (sectionForm == QLatin1String("CTSCAN")) return ct;
    if (sectionForm == QLatin1String("XRAY")) return xray;
    if (sectionForm == QLatin1String("ULTRA")) return ultra;
    if (sectionForm == QLatin1String("NUCLEAR")) return nuclear;
    // The match is case-sensitive, so "xray" ends here as well.
    return other;
}

} // namespace lookups

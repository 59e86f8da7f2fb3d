/*
 * Builds the text of the template queries and runs none of them. Values are quoted by the platform
 * helpers and then put into numbered placeholders. They go in through one arg() call with several
 * arguments, which replaces in a single pass: a search text containing %2 stays as typed, where
 * chained calls would replace it again.
 */
#include "editor/statements.h"

#include "platform/database/database.h"

namespace editor::sql {

using platform::SqlLiteral;
using platform::SqlTextBody;

QString NormalTemplates(const QString &section, const QString &search, const QString &reader,
                        const QString &sex)
{
    // In '%%1%' the outer percent signs are SQL wildcards around placeholder %1, so the search
    // "chest" becomes like '%chest%'. The quotes already stand in the pattern, hence SqlTextBody
    // and not SqlLiteral here.
    return QStringLiteral("Select I.Description, Code, IsNull(Interpretation,'') Interpretation"
                          " From radiology..tbRadInterpretations I"
                          " Where I.Description like '%%1%'"
                          " and IsNull(RadCode,'') in (%2,'')"
                          " and IsNull(Gender,'N') in ('N', %3)"
                          " and IsNull(Normal,'0') = '1'"
                          " and isnull(code,'') <> ''"
                          " and REVENUEID = %4")
        .arg(SqlTextBody(search), SqlLiteral(reader), SqlLiteral(sex), SqlLiteral(section));
}

QString CodedTemplates(const QString &section, const QString &search, const QString &exam,
                       const QString &reader, const QString &sex)
{
    return QStringLiteral("RADIOLOGY..spRadio_ViewInterpretationByRAdio %1, %2, %3,%4,%5")
        .arg(SqlLiteral(section), SqlLiteral(search), SqlLiteral(exam), SqlLiteral(reader), SqlLiteral(sex));
}

QString TemplateText(const QString &code, const QString &section)
{
    return QStringLiteral("select interpretation from radiology..tbRadInterpretations where code = %1 and "
                          "RevenueID = %2")
        .arg(SqlLiteral(code), SqlLiteral(section));
}

} // namespace editor::sql

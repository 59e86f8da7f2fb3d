#pragma once
// Every statement of the editor's tools. Search texts, codes and sections go
// in through platform::SqlLiteral / SqlTextBody, so an apostrophe in a search
// is searched for, not an error.

#include <QString>

namespace editor::sql {

// The section's normal-findings templates for the reader (or every reader)
// and the patient's sex (or both), whose description holds the search text.
QString NormalTemplates(const QString &section, const QString &search, const QString &reader,
                        const QString &sex);
// The coded templates the server offers for the request.
QString CodedTemplates(const QString &section, const QString &search, const QString &exam,
                       const QString &reader, const QString &sex);
// One template's text in a section.
QString TemplateText(const QString &code, const QString &section);

} // namespace editor::sql

#pragma once
// Tables that several sections have in one layout are written once, as a
// template in server/schema/templates/<name>.sql, and a schema file creates
// each of them with one line:
//
//     -- @template section_request Table=tbXRRequest
//
// stands for the template's text with every {Table} replaced by tbXRRequest
// (its index names follow: ix{Table}Date becomes ixtbXRRequestDate). The line
// is an SQL comment, so a schema file stays plain SQL around it.
//
// What is made of every section's tables at once is written once too: a
// template's lines between
//
//     -- @each section UNION ALL
//     SELECT ..., '{Form}' AS SectionForm FROM {Requests} q LEFT JOIN {Results} r ...
//     -- @end
//
// are written once per section of the schema's sections (sections.h), in
// their order, {Form}, {Requests}, {Results} and {Swfin} filled with each
// one's, the copies joined by what follows "section" on a line of its own.
// The request view is such a template (request_view.sql): a schema file
// that makes the view anew names it, so that no section's arm can differ
// from another's or be left out. A template
// must produce exactly what the file created before it was a template:
// folders in use were built by that text (tests/server/engine checks it).

#include <QByteArray>
#include <QString>

namespace server::schema {

// The text of the schema file `fileName` with each template line replaced by
// its template. Raises platform::DbError naming the file and line when the
// template is missing, a value is given that it does not use, or a {Name} is
// left without a value.
QByteArray InstantiateTemplates(const QByteArray &text, const QString &schemaRoot, const QString &fileName);

} // namespace server::schema

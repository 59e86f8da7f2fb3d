// Server functions of the laboratory database that the program calls.
#include "server/procs/functions.h"

#include "server/procs/proc_support.h"

namespace server::functions {

// fn_LabSplit(text, separator): the pieces of the text between separators,
// numbered from 1 in `code`, each as written (the callers trim them). No
// rows for NULL; an empty piece after the last separator makes no row, so
// "Cruz," gives one piece, as the server's function does.
ResultSet labSplit(ProcedureContext &, const QVariantList &args)
{
    ResultSet result;
    platform::FieldInfo code, name;
    code.name = QStringLiteral("code");
    code.type = platform::FieldType::Integer;
    name.name = QStringLiteral("strName");
    result.fields = {code, name};
    if (args.isEmpty() || platform::valueIsNull(args.at(0))) return result;
    const QString text = procs::argText(args, 0);
    const QString separator = procs::argText(args, 1);
    QStringList pieces = separator.isEmpty() ? QStringList{text} : text.split(separator);
    if (pieces.size() > 1 && pieces.back().trimmed().isEmpty()) pieces.removeLast();
    for (qsizetype i = 0; i < pieces.size(); ++i)
        result.rows.push_back({QVariant(qlonglong(i + 1)), QVariant(pieces.at(i))});
    return result;
}

} // namespace server::functions

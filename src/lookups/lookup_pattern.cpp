/*
 * Builds SQL text from user input and runs the look-up that ends in one record. RunLookup tries
 * the exact statement first, then an optional count, then a pick list, and finally reads the
 * chosen record again. An empty optional means that no record was chosen or found.
 */
#include "lookups/lookup_pattern.h"

#include "common/session.h"
#include "lookups/frmsearch.h"
#include "platform/database/name_search.h"
#include "platform/dialogs/dialogs.h"

#include <QRegularExpression>

namespace lookups {

// Values "a" and "b" with separator ", " give the procedure name, a blank and the two quoted
// literals. Without values the text ends in the blank.
QString ProcCall(const QString &procedure, const QStringList &values, const QString &separator)
{
    QStringList quoted;
    quoted.reserve(values.size());
    for (const QString &v : values)
        quoted << platform::SqlLiteral(v);
    return procedure + QLatin1Char(' ') + quoted.join(separator);
}

QString InsertSearchText(const QString &query, const QString &placeholder, const QString &text)
{
    // An empty placeholder would be found at the same position again and again, and the loop would
    // never end.
    if (placeholder.isEmpty()) return query;
    // A column matched by the start of the text ("Lastname LIKE '##%'")
    // finds a name whichever form of the apostrophe it stores.
    const QRegularExpression startsWith(
        QStringLiteral(R"(([\w.\[\]]+)\s+LIKE\s+'%1%')").arg(QRegularExpression::escape(placeholder)),
        QRegularExpression::CaseInsensitiveOption);
    const QString doubled = platform::SqlTextBody(text);
    const bool twoForms = platform::NameForms(text).size() > 1;
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = query.indexOf(placeholder, from, Qt::CaseSensitive);
        if (at < 0) break;
        const QRegularExpressionMatch start =
            twoForms ? startsWith.match(query, from) : QRegularExpressionMatch();
        // The match counts only if it encloses the placeholder just found. In "Lastname LIKE
        // '##%'" the placeholder is at 15 and the match spans 0 to 19, so the whole comparison is
        // replaced. A match starting further on belongs to a later placeholder.
        if (start.hasMatch() && start.capturedEnd() > at && start.capturedStart() <= at) {
            out += query.mid(from, start.capturedStart() - from);
            out += platform::SqlNameStarts(start.captured(1), text);
            from = start.capturedEnd();
            continue;
        }
        out += query.mid(from, at - from);
        out += doubled;
        // The search continues in the query, not in the output, so a placeholder inside the user's
        // text is not replaced in turn.
        from = at + placeholder.size();
    }
    out += query.mid(from);
    return out;
}

QString ApostrophesToBackticks(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('\''), QLatin1Char('`'));
    return out;
}

std::optional<QString> GenericPickList(const PickRequest &request)
{
    frmSearch &w = frmSearch::Default();
    w.SearchCaption = request.caption;
    w.Criteria = request.criteria;
    w.Query = request.query;
    w.Show(platform::vbModal);
    // Cancelling gives no value, which stays distinct from a chosen code that is empty.
    if (!w.Valid) return std::nullopt;
    return w.ResultCode;
}

long RunCount(const QString &countStatement)
{
    platform::Recordset rs = common::Open(countStatement);
    // Stays 0 when the statement does not open, has no row or yields no number, so RunLookup
    // treats these like an empty count.
    long count = 0;
    if (rs.IsOpen() && !rs.Eof()) {
        bool ok = false;
        const double v = rs.Text(QStringLiteral("RecCount")).trimmed().toDouble(&ok);
        if (ok) count = static_cast<long>(v);
    }
    rs.Close();
    return count;
}

// On success the recordset is returned open on its first row, for the caller to read.
std::optional<platform::Recordset> RunLookup(const LookupSteps &steps)
{
    platform::Recordset rs = common::Open(steps.exact);
    const long rows = rs.IsOpen() ? rs.RecordCount() : 0;
    // Without an accept rule just one row will do; three rows lead on to the pick list. Even an
    // accepting rule needs a row to return.
    const bool accepted = steps.accept ? steps.accept(rows) : rows == 1;
    if (accepted && rows > 0) {
        rs.MoveFirst();
        return rs;
    }
    rs.Close();

    // An empty count statement skips this check and the pick list opens directly.
    if (!steps.count.isEmpty()) {
        if (RunCount(steps.count) <= 0) {
            if (steps.messageWhenNone)
                platform::MsgBox(QStringLiteral("Item does not exists."),
                                 platform::vbExclamation + platform::vbOKOnly, AppTitle);
            return std::nullopt;
        }
    }

    // The const reference keeps the temporary Picker made by this expression alive until the
    // function returns.
    const Picker &pick = steps.picker ? steps.picker : Picker(GenericPickList);
    const std::optional<QString> code = pick(steps.pick);
    if (!code) return std::nullopt;

    // A code the list offers but the record statement does not know is no
    // record: the look-up fails rather than reading a missing row.
    platform::Recordset again = common::Open(steps.reread ? steps.reread(*code) : steps.exact);
    if (!again.IsOpen() || again.Eof()) {
        again.Close();
        return std::nullopt;
    }
    again.MoveFirst();
    return again;
}

} // namespace lookups

/*
 * Puts the codes rows were filed under into a client's statement, working through the aliases in
 * order over the same text, so a later alias sees what an earlier one changed.
 */
#include "server/engine/key_aliases.h"

#include <QRegularExpression>

namespace server {

QString withKeyAliases(const QString &tsql, const std::vector<KeyAlias> &aliases)
{
    QString text = tsql;
    for (const KeyAlias &a : aliases) {
        // The closing word boundary keeps a longer name, such as tbBillExamListing2, from counting
        // as tbBillExamListing.
        const QRegularExpression table(
            QStringLiteral("[.\\s\\[]%1\\b").arg(QRegularExpression::escape(a.table)),
            QRegularExpression::CaseInsensitiveOption);
        if (!text.contains(table)) continue;
        QString alias = a.alias;
        alias.replace(QLatin1Char('\''), QLatin1String("''"));
        const QRegularExpression named(
            QStringLiteral("\\b(%1\\s*=\\s*)'%2'")
                .arg(QRegularExpression::escape(a.column), QRegularExpression::escape(alias)),
            QRegularExpression::CaseInsensitiveOption);
        QString value = a.value;
        value.replace(QLatin1Char('\''), QLatin1String("''"));
        value.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        // The first capture puts column and blanks back: ItemID = 'NEW' becomes ItemID = 'XR011'.
        text.replace(named, QStringLiteral("\\1'%1'").arg(value));
    }
    return text;
}

} // namespace server

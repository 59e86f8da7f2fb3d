/*
 * Converts between the editor's option choices and their stored codes, and saves a template
 * together with its audit row.
 */
#include "templates/template_rules.h"

#include "common/session.h"
#include "platform/database/database.h"
#include "platform/database/save_runs.h"

namespace templates {

QString GenderValue(bool male, bool female)
{
    if (male) return QStringLiteral("M");
    if (female) return QStringLiteral("F");
    return QStringLiteral("N");
}

QString NormalValue(bool normal)
{
    return normal ? QStringLiteral("1") : QStringLiteral("0");
}

bool IsNormal(const QString &stored)
{
    bool number = false;
    // Surrounding blanks are ignored and the text is compared as a number: " 1.0 " is normal,
    // while "1x" fails to parse and is not.
    const double value = stored.trimmed().toDouble(&number);
    return number && value == 1;
}

QString WithoutStoredBreaks(const QString &stored)
{
    QString text = stored;
    return text.remove(QStringLiteral("\u00EC\n"));
}

QString SaveActivity(bool insert)
{
    return insert ? QStringLiteral("SAVE NEW INTERPRETATION") : QStringLiteral("SAVE EDITED INTERPRETATION");
}

void SaveTemplate(const TemplateFields &fields, bool insert, const QString &user, const QString &sectionForm)
{
    // The block can run more than once, so the transaction is opened inside it and each pass
    // writes both rows anew before its own Commit.
    platform::RunAgainWhenRolledBack([&] {
        platform::Transaction transaction(common::Db());
        common::Run(insert ? sql::InsertInterpret(fields) : sql::UpdateInterpret(fields));
        common::Run(sql::LogUserUpdate(user, sectionForm, SaveActivity(insert)));
        transaction.Commit();
    });
}

} // namespace templates

/*
 * Works out walk-in numbers and ages, and keeps the one callback through which a new number
 * reaches the assessment window. NextWalkInNumber does the database work and leaves the arithmetic
 * to NextAfter.
 */
#include "assessment/walkin_rules.h"

#include "assessment/statements.h"

#include "platform/database/database.h"
#include "platform/vb/birth_date.h"
#include "platform/vb/vb.h"

namespace assessment {

QString NextAfter(const QString &lastOpd)
{
    // An empty counter text has no prefix and counts as 0, so the first number is "1".
    const QString prefix = lastOpd.left(1).trimmed();
    const qlonglong digits = static_cast<qlonglong>(platform::vb::Val(lastOpd.mid(1)));
    return prefix + QString::number(digits + 1);
}

QString NextWalkInNumber(platform::Connection &db)
{
    for (;;) {
        db.Execute(sql::HoldWalkInCounter());
        platform::Recordset counter = db.Execute(sql::WalkInCounter());
        if (counter.Eof())
            throw platform::DbError(3021, QStringLiteral("There is no walk-in number counter."),
                                    sql::WalkInCounter());
        const QString number = NextAfter(counter.Text(QStringLiteral("lastopd")));
        counter.Close();
        // The second value is the number without its first character: "W100" stores "100".
        db.Execute(sql::AdvanceWalkInCounter(number, number.mid(1)));
        platform::Recordset taken = db.Execute(sql::CashPatientCount(number));
        // A number already in use sends the loop round again; the counter has moved on by then, so
        // the next pass tries the following one.
        if (!taken.Eof() && taken.Text(0).toLongLong() == 0) return number;
    }
}

QString AgeFromBirth(const QString &birth, int currentYear)
{
    const std::optional<QDate> date = platform::ReadBirthDate(birth);
    if (!date) return {};
    // Someone born in December 2000 is 24 throughout 2024.
    return QString::number(currentYear - date->year());
}

WalkInHandBack &AssessmentHandBack()
{
    static WalkInHandBack handBack;
    return handBack;
}

} // namespace assessment

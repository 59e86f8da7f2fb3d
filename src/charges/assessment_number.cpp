#include "charges/assessment_number.h"

#include "charges/statements.h"
#include "platform/database/database.h"

#include <optional>

namespace charges {

QString DrawAssessmentNumber(platform::Connection &db, const QString &section)
{
    // The counter moves on at the server before it is read, so two
    // workstations never read the same value. Drawn in a short transaction
    // of its own, committed before the save's begins: the counter is held
    // only for the draw, never while another workstation's save runs, and a
    // number a save then fails or is refused with stays spent.
    std::optional<platform::Transaction> own;
    if (!db.InTransaction()) own.emplace(db);
    for (;;) {
        long advanced = 0;
        db.Execute(sql::AdvanceAssessmentCounter(), &advanced);
        if (advanced < 1)
            throw platform::DbError(50002,
                                    QStringLiteral("The assessment counter (BILLING..tbAssessmentNum) has "
                                                   "no row."),
                                    sql::AdvanceAssessmentCounter());
        const platform::Recordset counter = db.Execute(sql::AssessmentCounter());
        bool whole = false;
        const qlonglong next = counter.Eof() ? 0 : counter.Text(0).toLongLong(&whole);
        if (!whole)
            throw platform::DbError(50002, QStringLiteral("The assessment counter holds no whole number."),
                                    sql::AssessmentCounter());
        // A number an assessment line already carries is skipped: the
        // counter stays past it.
        const QString candidate = section + QString::number(next - 1);
        if (db.Execute(sql::AssessmentNumberUses(candidate)).Text(0).toLongLong() == 0) {
            if (own) own->Commit();
            return candidate;
        }
    }
}

} // namespace charges

#include "masters/exam_build_save.h"

#include "masters/statements.h"

#include "platform/database/database.h"
#include "platform/database/save_runs.h"

namespace masters {

void SaveExamBuild(platform::Connection &db, const ExamBuildSave &s)
{
    platform::RunAgainWhenRolledBack(
        [&] {
            platform::Transaction transaction(db);
            // The supplies first: a new exam's rows are filed under the code
            // the exam save issues. The clearing takes the exam's turn, the
            // first hold of every write of the save.
            db.Execute(sql::DeleteExamSupplies(s.section, s.exam));
            for (const ExamBuildSupply &supply : s.supplies)
                db.Execute(sql::AddExamSupply({s.section, s.exam, supply.department, supply.code, supply.name,
                                               supply.quantity, supply.location, supply.inventoryCode}));
            db.Execute(sql::SaveExamBuild(s.values));
            db.Execute(sql::UpdateSectionExamFlags(s.sectionForm, s.section, s.exam, s.openQuantity,
                                                   s.maxQuantity, s.isSupply));
            db.Execute(sql::UpdateListingOpenQuantity(s.section, s.exam, s.openQuantity));
            QStringList film = s.defaultFilm;
            film.insert(1, s.exam);
            film.insert(2, s.section);
            db.Execute(sql::BuildInvDefaultFilm(film));
            db.Execute(sql::LogUserUpdate(s.user, s.sectionForm, QStringLiteral("SAVE/ADD/EDIT EXAM")));
            transaction.Commit();
        },
        &db);
}

} // namespace masters

#pragma once
// The exam master's Save as the server receives it: the exam's supplies
// cleared and written again, its row, its quantity flags in the section's
// own master and the price list, its default film and the audit row, all in
// one transaction.
//
//   masters::ExamBuildSave save;
//   save.section = "XR"; save.sectionForm = "XRAY"; save.exam = "NEW";
//   save.values = {...twenty-two values...};
//   save.supplies.push_back({"CX", "100201", "Contrast medium 50 mL", "1", "117", "CS"});
//   masters::SaveExamBuild(common::Db(), save);

#include <QString>
#include <QStringList>

#include <vector>

namespace platform {
class Connection;
}

namespace masters {

struct ExamBuildSupply {
    QString department, code, name, quantity, location, inventoryCode;
};

struct ExamBuildSave {
    QString section, sectionForm;          // the current section's code and form
    QString exam;                          // as the window holds it: "NEW" for a new exam
    QStringList values;                    // spRadio_SaveExamBuild's twenty-two values
    std::vector<ExamBuildSupply> supplies; // in the grid's order
    QString openQuantity, maxQuantity, isSupply;
    QStringList defaultFilm; // film code, revenue code, inventory code, location
    QString user;            // who the audit row names
};

// Stores the exam as one transaction on `db`: all of it or nothing. A save
// the server rolled back at the same moment as another workstation's runs
// again, after a pause (platform::SaveRuns). Raises platform::DbError.
void SaveExamBuild(platform::Connection &db, const ExamBuildSave &save);

} // namespace masters

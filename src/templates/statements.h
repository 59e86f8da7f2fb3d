#pragma once
// Every statement of the interpretation templates and result formats: the
// template editor, the template's exam links and measurement table, the
// form formats, the film and format pick list, the nuclear reference values,
// the result formats and measurement rows and the coded-interpretation list.
// Every value goes in through platform::SqlLiteral, so an apostrophe typed
// into a code, a description or a search is stored or searched for, never an
// error; the template's rich text keeps its apostrophes as backticks, as it
// has always been stored (TemplateText).

#include "common/statements.h"

#include <QString>
#include <QStringList>

namespace templates {

// The template's fields as the editor saves them.
struct TemplateFields {
    QString revenueId; // the current section
    QString code;
    QString description;
    QString sectionId;
    QString rtf;      // the box's rich text as it stands
    QString normal;   // "1" normal, "0" complicated
    QString examCode; // as typed
    QString radCode;
    QString gender; // "M", "F" or "N"
};

// The rich text as it is stored: every apostrophe a backtick.
QString TemplateText(const QString &rtf);

namespace sql {

// --- Template editor ---------------------------------------------------------
// "RADIOLOGY..spRadio_InsertInterpret ..." with the exam code followed by
// one blank inside its quotes.
QString InsertInterpret(const TemplateFields &t);
// "RADIOLOGY..spRadio_UpdateInterpret ..." with the exam code trimmed, twice.
QString UpdateInterpret(const TemplateFields &t);
// The section's template of a code, trimmed.
QString DeleteInterpret(const QString &revenueId, const QString &code);
// Any row back means the section holds the code.
QString CheckExistInterpretation(const QString &revenueId, const QString &code);
// The audit row of a save or an added reference row.
using common::statements::LogUserUpdate;
// The section's list, filtered by the search text as typed, for the
// logged-in doctor (or everybody).
QString ViewInterpretation(const QString &revenueId, const QString &search, const QString &doctorId);
// The exam name, gender, radiologist code and name of the section's
// template of a code (trimmed).
QString TemplateExamAndDoctor(const QString &code, const QString &revenueId);
// The template's own row, for its equipment: the code as passed.
QString TemplateRow(const QString &code, const QString &revenueId);

// --- Pick list ----------------------------------------------------------------
// The section's active formats matching the search text.
QString SearchFormFormats(const QString &section, const QString &search);
// The films of the section form (not the RevenueID) matching the search text.
QString SearchFilms(const QString &sectionForm, const QString &search);

// --- Form formats build ------------------------------------------------------
// Every format of the section, active or not, matching the code given.
QString FormFormatList(const QString &section, const QString &code);
// The exam's current format. Enter in the exam box and the "..." button send
// the same call with and without a blank after the comma.
QString ExamFormType(const QString &exam, const QString &section, bool fromEnter);
// Gives the section's exam the format (the section comes first here).
QString SaveExamFormFormats(const QString &section, const QString &exam, const QString &format);
// The format of that code, whatever its section.
QString FormatExists(const QString &code);
QString BuildExamFormat(const QString &code, const QString &description, const QString &section,
                        const QString &active);
QString UpdateFormFormat(const QString &code, const QString &description, const QString &active);

// --- Nuclear reference values ------------------------------------------------
QString NucReferences(const QString &exam);
// Takes the highest-numbered reference row for the adding transaction, so
// that a workstation adding at the same moment waits and then numbers its
// row after this one's.
QString HoldHighestNucReference();
// One reference row, numbered one above the highest (0 for the first).
QString AddNucReference(const QString &exam, const QString &minValue, const QString &maxValue,
                        const QString &normalValue, const QString &units, const QString &gender,
                        const QString &guide);

// --- Result formats and measurement rows -------------------------------------
QString QuantitativeMeasurements();
QString ResultFormats();

// --- Coded interpretation list -----------------------------------------------
// The list; "View All" ticked sends the procedure's name spelled as the
// server declares it, cleared as the list has always spelled it.
QString InterpretationList(bool viewAll, const QString &section, const QString &search, const QString &exam,
                           const QString &radiologist, const QString &gender);
// The template's text for the preview and for Select.
QString InterpretationPreview(const QString &code, const QString &section);
QString InterpretationByCode(const QString &code, const QString &section);

// --- Template exam links and measurement table -------------------------------
QString SaveExamLink(const QString &exam, const QString &examName, const QString &code,
                     const QString &section);
QString DeleteExamLink(const QString &exam, const QString &code, const QString &section);
QString ReadMeasurementTable(const QString &code, const QString &section);
// The 13 headings and row labels, then the 28 values in entry order.
QString WriteMeasurementTable(const QString &code, const QString &section, const QStringList &boxes);

} // namespace sql
} // namespace templates

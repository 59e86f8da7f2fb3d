#pragma once
// Every statement of the interpretation template windows. Every value goes
// in through platform::SqlLiteral, so an apostrophe typed into a code, a
// description or a search is stored or searched for, never an error; the
// template's rich text keeps its apostrophes as backticks, as it has always
// been stored (TemplateText).

#include <QString>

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

// "RADIOLOGY..spRadio_InsertInterpret ..." with the exam code followed by
// one blank inside its quotes.
QString InsertInterpret(const TemplateFields &t);
// "RADIOLOGY..spRadio_UpdateInterpret ..." with the exam code trimmed, twice.
QString UpdateInterpret(const TemplateFields &t);
// The section's template of a code, trimmed.
QString DeleteInterpret(const QString &revenueId, const QString &code);
// Any row back means the section holds the code.
QString CheckExistInterpretation(const QString &revenueId, const QString &code);
// The audit row of a save.
QString LogUserUpdate(const QString &user, const QString &sectionForm, const QString &activity);
// The section's list, filtered by the search text as typed, for the
// logged-in doctor (or everybody).
QString ViewInterpretation(const QString &revenueId, const QString &search, const QString &doctorId);
// The exam name, gender, radiologist code and name of the section's
// template of a code (trimmed).
QString TemplateExamAndDoctor(const QString &code, const QString &revenueId);
// The template's own row, for its equipment: the code as passed.
QString TemplateRow(const QString &code, const QString &revenueId);

} // namespace sql
} // namespace templates

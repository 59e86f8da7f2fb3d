#pragma once
// A template's exam links: the exams a coded template is offered for, one
// row per exam, template code and current section. The template editor's
// "Save" and "Del" buttons of its exam boxes call these.
//
//   templates::SaveTemplateExamLink(txtExamID->Text(), txtExamName->Text(), txtCode->Text());
//   if (saved) txtExamID->SetFocus();

#include <QString>

namespace templates {

// With an exam name, stores the link unless it exists ("Data successfully
// saved." either way) and answers true; without one does nothing. A database
// failure is shown and answers false.
bool SaveTemplateExamLink(const QString &examId, const QString &examName, const QString &code);
// With an exam name, removes the link ("Data successfully deleted.", also
// when there was none); without one does nothing.
bool DeleteTemplateExamLink(const QString &examId, const QString &examName, const QString &code);

} // namespace templates

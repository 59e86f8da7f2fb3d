#pragma once
// A coded-interpretation template record with the radiologist it is for:
// Validate looks a radiologist up by code or name (the radiologists' pick
// list when the text names several) and keeps the one found. The template
// fields are read-only and kept empty: nothing fills them.
//
//   templates::clsInterpretation record;
//   if (record.Validate(txtRadioID->Text())) name = record.FirstName + " " + record.LastName;

#include "lookups/clsradiologist.h"

#include <QString>

namespace templates {

class clsInterpretation : public lookups::DoctorFields {
public:
    bool Validate(const QString &Criteria);

    void SetRevenueID(const QString &revenueId) { revenueId_ = revenueId; }
    // The section filter a caller writes; the record's own section reads back.
    void SetSectionID(const QString &sectionId) { sectionFilter_ = sectionId; }
    QString SectionID() const { return sectionId_; }
    QString Code() const { return code_; }
    QString Description() const { return description_; }
    QString ExamCode() const { return examCode_; }
    QString Normal() const { return normal_; }
    QString SectionName() const { return sectionName_; }

private:
    QString revenueId_, sectionFilter_;
    QString sectionId_, code_, description_, examCode_, normal_, sectionName_;
};

} // namespace templates

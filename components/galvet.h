#pragma once
// The radiology class library's search objects, one per kind of record the
// radiology search finds: interpretation templates, sections, employees,
// registered out-patients, admitted patients and film-folder file numbers.
// Each checks a typed text, describes its pick list and, after a pick or a
// check, holds the record found.

#include <QString>

namespace platform {
class Recordset;
}

namespace Galvet {

class SearchObject {
public:
    virtual ~SearchObject() = default;
    QString RevenueID; // section the search is limited to
    QString SectionID; // section of an interpretation search

    // Types 201-203: the text names exactly one record.
    virtual bool Validate(const QString &text);
    // Types 204-206: the same for patients and file numbers.
    virtual bool ValidatePatient(const QString &text);
    // Reads the record of the given code into the fields; a code without a
    // record gives false and leaves them as they were.
    bool FillUpProperty(const QString &code);

    // The count statement (first row's RecCount), the pick list's title,
    // initial text and list statement ("##", or "#1" "#2" "#3" for the
    // patient lists), and the current-only box's caption ("" hides it).
    virtual QString SearchCount() const { return {}; }
    virtual QString SearchCaption() const = 0;
    QString SearchCriteria() const { return criteria_; }
    virtual QString SearchQuery() const = 0;
    virtual QString CurrentCaption() const { return {}; }

protected:
    // The statement reading the record of one code (exactly one row when it
    // is known).
    virtual QString recordStatement(const QString &code) const = 0;
    virtual void read(const platform::Recordset &row) = 0;
    bool exactlyOne(const QString &text);
    QString criteria_;
};

// The coded interpretation templates of RADIOLOGY..tbRadInterpretations:
// those of the section in RevenueID, filed under SectionID when it is set.
class clsInterpretation : public SearchObject {
public:
    // The template's text is its rich text as stored (apostrophes as
    // backticks); Normal is "1" for a normal-findings template.
    QString Code, Description, SectionName, Interpretation, ExamCode, Normal;
    // SectionID (inherited) is also the found template's section.
    QString SearchCount() const override;
    QString SearchCaption() const override { return QStringLiteral("Coded Interpretation"); }
    QString SearchQuery() const override;

protected:
    QString recordStatement(const QString &code) const override;
    void read(const platform::Recordset &row) override;
};

class clsRadioSection : public SearchObject {
public:
    QString SectionName;
    QString FoundSectionID;
    QString SearchCount() const override;
    QString SearchCaption() const override { return QStringLiteral("Sections"); }
    QString SearchQuery() const override;

protected:
    QString recordStatement(const QString &code) const override;
    void read(const platform::Recordset &row) override;
};

class clsRadioEmployee : public SearchObject {
public:
    QString EmployeeID, LastName, FirstName, MiddleName;
    QString SearchCount() const override;
    QString SearchCaption() const override { return QStringLiteral("Employees"); }
    QString SearchQuery() const override;

protected:
    QString recordStatement(const QString &code) const override;
    void read(const platform::Recordset &row) override;
};

// What the out-patient and admitted-patient records share.
struct PatientFields {
    QString HospitalNumber, Idnumber, LastName, FirstName, MiddleName, BirthDate, Age, Sex, CivilStatus,
        HouseStreet, Barangay, Town, Province, AccountNum, BillingDate, company;
};

class clsOutpatientSearch : public SearchObject, public PatientFields {
public:
    QString CompanyClassID;
    QString SearchCaption() const override { return QStringLiteral("Registered Outpatients"); }
    QString SearchQuery() const override;
    QString CurrentCaption() const override { return QStringLiteral("Current Registration Only"); }
    bool ValidatePatient(const QString &text) override { return exactlyOne(text); }

protected:
    QString recordStatement(const QString &code) const override;
    void read(const platform::Recordset &row) override;
};

class clsInpatientSearch : public SearchObject, public PatientFields {
public:
    QString RoomID, RoomClassID, AdmDate, AttendingDrID, AttendingDr;
    QString SearchCaption() const override { return QStringLiteral("Confined Patients"); }
    QString SearchQuery() const override;
    QString CurrentCaption() const override { return QStringLiteral("Currently Admitted Only"); }
    bool ValidatePatient(const QString &text) override { return exactlyOne(text); }

protected:
    QString recordStatement(const QString &code) const override;
    void read(const platform::Recordset &row) override;
};

class clsFileNumSearch : public SearchObject {
public:
    QString FileNum, HospNum, LastName, FirstName, MiddleName, ControlNum;
    QString SearchCaption() const override { return QStringLiteral("Film Folder File Numbers"); }
    QString SearchQuery() const override;
    bool ValidatePatient(const QString &text) override { return exactlyOne(text); }
    // The file number exists in the section set in RevenueID.
    bool Found(const QString &fileNum);

protected:
    QString recordStatement(const QString &code) const override;
    void read(const platform::Recordset &row) override;
};

} // namespace Galvet

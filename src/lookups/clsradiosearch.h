#pragma once
// The radiology search: six kinds of record by a typed text (201
// interpretation templates, 202 sections, 203 employees, 204 registered
// out-patients, 205 admitted patients, 206 film-folder file numbers), a silent
// check or a look-up with a pick list, and the found record read through the
// record object of its type.
//
//   search.RevenueID = common::Prog.CurrentRevenueID;
//   if (search.PatientListing(surname, 205, true)) name = search.Inpatient().LastName;

#include "components/galvet.h"

#include <QString>

#include <memory>

class clsRadioSearch {
public:
    clsRadioSearch() = default;
    ~clsRadioSearch();
    clsRadioSearch(const clsRadioSearch &) = delete;
    clsRadioSearch &operator=(const clsRadioSearch &) = delete;

    // Types 201-203. An unknown type, or a search before Initialize_Classes,
    // answers false. A false answer (nothing found, the list cancelled, a
    // pick not found again) leaves the type's record object holding the
    // record it found last.
    bool SearchListing(const QString &SearchCriteria, int SearchType, bool ViewMode);
    // Types 204-206.
    bool PatientListing(const QString &SearchCriteria, int SearchType, bool ViewMode);
    // The file number exists in the current section.
    bool FileNumFound(const QString &FileNum);

    void SetHospital(const QString &name);
    // Creates the six search objects (shared by every search of the program).
    void Initialize_Classes();

    QString RevenueID;
    QString SectionID;

    // The record objects. Raise std::logic_error before Initialize_Classes.
    Galvet::clsInterpretation &Interpretation();
    Galvet::clsRadioSection &Section();
    Galvet::clsRadioEmployee &Employee();
    Galvet::clsOutpatientSearch &Outpatient();
    Galvet::clsInpatientSearch &Inpatient();
    Galvet::clsFileNumSearch &FileNum();

private:
    Galvet::SearchObject &object(int type);
    bool ready() const;
    QString text_;
    int type_ = 0;
};

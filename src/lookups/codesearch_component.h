#pragma once
// The code-search component: lists and records of codes. A typed code or
// name becomes one entry of a list, or the user picks one from the list's
// pick list:
//   list 0  addresses        AddressRecord (a town by its zip code or name)
//   list 1  doctors          DoctorRecord
//   list 3  companies        CompanyRecord (Cancelled: the list was closed without a pick)
//   list 14 CT exams         CTExamRecord
//   list 16 dosages          DosageRecord
//   list 20 nuclear exams    NuclearExamRecord
//   list 21 other revenue    OtherRevenueRecord, of the section OtherSectionID names
//   list 27 ultrasound exams UltraSoundRecord
//   list 29 X-ray exams      XRayExamRecord
// An exam record carries its code, its name (the CTExam, NuclearExam,
// otherrevenue, ULTRAExam or XRAYExam of the list), its classification and
// its fifteen rates RateA to RateO.
//
// The component's searches are the program's own look-up pattern and pick
// list, so it lives with the look-ups. It runs on the session's connection
// at each search.
//
//   if (CodeSearch.SearchListing(code, 1)) txtDoctorID = CodeSearch.DoctorRecord().ResultCode;

#include "components/program.h"
#include "components/registry.h"
#include "lookups/lookup_pattern.h"

#include <QString>

#include <array>

namespace Sollen {

struct AddressFound {
    QString ResultCode; // the zip code
    QString Town;
    QString Province;
};

struct DoctorFound {
    QString ResultCode;
    QString LastName;
    QString FirstName;
    QString MiddleName;
};

struct CompanyFound {
    QString ResultCode; // the account
    QString CompanyName;
};

struct DosageFound {
    QString ResultCode; // the dosage code ("BID")
    QString Description;
    int Frequency = 1; // doses a day
};

struct ExamFound {
    QString ResultCode;
    QString Name;
    QString Classification;        // "" where the list's master keeps none
    std::array<double, 15> Rate{}; // RateA .. RateO; a Null rate is 0
    QString FixRate;               // "N": the price may be typed
    // The name under each list's own field name.
    const QString &CTExam() const { return Name; }
    const QString &NuclearExam() const { return Name; }
    const QString &otherrevenue() const { return Name; }
    const QString &ULTRAExam() const { return Name; }
    const QString &XRAYExam() const { return Name; }
};

class clsCodeSearch {
public:
    // Start-up settings handed over by the main window.
    static constexpr const char *ProgID = "Sollen.clsCodeSearch";
    QString MTS_Server;
    bool SearchMode = false;
    QString CompanyName;
    void Initialize_Classes() { initialized_ = true; }
    bool initialized() const { return initialized_; }

    // The section whose other-revenue items list 21 holds.
    QString OtherSectionID;

    // True when the text names one entry of the list or the user picks one;
    // false otherwise, silently. A list the component does not have answers
    // false. Database errors rise to the caller.
    bool SearchListing(const QString &criteria, int listNumber);
    // The doctor found by the last successful search of list 1; emptied by a
    // failed one.
    const DoctorFound &DoctorRecord() const { return doctor_; }
    // The records of the other lists keep the last entry found.
    const AddressFound &AddressRecord() const { return address_; }
    const CompanyFound &CompanyRecord() const { return company_; }
    const DosageFound &DosageRecord() const { return dosage_; }
    const ExamFound &CTExamRecord() const { return exams_[0]; }
    const ExamFound &NuclearExamRecord() const { return exams_[1]; }
    const ExamFound &OtherRevenueRecord() const { return exams_[2]; }
    const ExamFound &UltraSoundRecord() const { return exams_[3]; }
    const ExamFound &XRayExamRecord() const { return exams_[4]; }
    // The record of an exam list (14, 20, 21, 27, 29); nullptr for another.
    const ExamFound *ExamRecordOfList(int listNumber) const;
    // Whether the last search's pick list was closed without a pick.
    bool Cancelled = false;

private:
    // The generic pick list, noting a list closed without a pick.
    lookups::Picker trackedPicker();
    bool searchAddress(const QString &criteria);
    bool searchDoctor(const QString &criteria);
    bool searchCompany(const QString &criteria);
    bool searchDosage(const QString &criteria);
    bool searchExam(const QString &criteria, int slot, const QString &sectionForm);

    AddressFound address_;
    DoctorFound doctor_;
    CompanyFound company_;
    DosageFound dosage_;
    std::array<ExamFound, 5> exams_;
    bool initialized_ = false;
};

} // namespace Sollen

namespace lookups {

// The code-search component the start-up created, which every window
// searches through. Raises ComponentError 91 when there is none (a start-up
// whose patient search could not take the connection creates none).
inline Sollen::clsCodeSearch &CodeSearchComponent()
{
    if (!components::Program.CodeSearch)
        throw components::ComponentError(91,
                                         QStringLiteral("Object variable or With block variable not set"));
    return *components::Program.CodeSearch;
}

} // namespace lookups

/*
 * Finds one entry of a numbered code list and keeps it in the record of that list. SearchListing
 * chooses a private search by list number; each search fills a LookupSteps with its statements,
 * caption and picker, hands it to RunLookup and copies the returned row into its record. The five
 * exam lists share one search and differ only by their slot in kExamLists, which is also their
 * index in exams_. Cancelled is shared by all the lists and describes the latest search only.
 */
#include "lookups/codesearch_component.h"

#include "common/section_catalog.h"
#include "common/textconv.h"
#include "lookups/lookup_pattern.h"
#include "lookups/statements.h"

namespace Sollen {

namespace {

// The exam lists, each over its section form's master.
struct ExamList {
    int number;
    const char *form; // the section form whose master the list reads
    const char *caption;
};
// The order is fixed: a position here is the index into exams_, and the header's record accessors
// use the same numbers, CT at 0 up to X-ray at 4. A new list needs a larger exams_ as well as a
// row here.
const ExamList kExamLists[] = {
    {14, "CTSCAN", "CT Exams"},        {20, "NUCLEAR", "Nuclear Exams"}, {21, "OTHER", "Other Revenue"},
    {27, "ULTRA", "Ultrasound Exams"}, {29, "XRAY", "X-Ray Exams"},
};

} // namespace

// The returned picker holds this object's address, so it must not outlive the object; the searches
// keep it in a local LookupSteps. It writes Cancelled only when the pick list is really shown.
lookups::Picker clsCodeSearch::trackedPicker()
{
    return [this](const lookups::PickRequest &request) {
        auto picked = lookups::GenericPickList(request);
        Cancelled = !picked;
        return picked;
    };
}

bool clsCodeSearch::SearchListing(const QString &criteria, int listNumber)
{
    // Reset before the list is chosen, so an exact match or an unknown list number never shows the
    // cancellation of an earlier search.
    Cancelled = false;
    if (listNumber == 0) return searchAddress(criteria);
    if (listNumber == 1) return searchDoctor(criteria);
    if (listNumber == 3) return searchCompany(criteria);
    if (listNumber == 16) return searchDosage(criteria);
    for (size_t slot = 0; slot < std::size(kExamLists); ++slot)
        if (kExamLists[slot].number == listNumber)
            return searchExam(criteria, static_cast<int>(slot), QLatin1String(kExamLists[slot].form));
    return false;
}

// The pointer leads into this object's own array: a later successful search of the same list
// changes what it shows.
const ExamFound *clsCodeSearch::ExamRecordOfList(int listNumber) const
{
    for (size_t slot = 0; slot < std::size(kExamLists); ++slot)
        if (kExamLists[slot].number == listNumber) return &exams_[slot];
    return nullptr;
}

bool clsCodeSearch::searchAddress(const QString &criteria)
{
    namespace sql = lookups::sql;
    const QString t = criteria.trimmed();
    lookups::LookupSteps steps;
    steps.exact = sql::CodeSearchAddress(t);
    steps.count = sql::CodeSearchAddressCount(t);
    // No message when nothing matches: the caller learns it from the false answer alone.
    steps.messageWhenNone = false;
    steps.pick = {QStringLiteral("Addresses"), t, sql::CodeSearchAddressList()};
    // A pick comes back as a zip code, so it is re-read by that column and not by the town-or-code
    // search used for typed text.
    steps.reread = [](const QString &zipCode) { return sql::CodeSearchAddressByZipCode(zipCode); };
    steps.picker = trackedPicker();
    const auto row = lookups::RunLookup(steps);
    if (!row) return false;
    address_.ResultCode = row->Text(QStringLiteral("ZipCode"));
    address_.Town = row->Text(QStringLiteral("Town"));
    address_.Province = row->Text(QStringLiteral("Province"));
    return true;
}

bool clsCodeSearch::searchDoctor(const QString &criteria)
{
    namespace sql = lookups::sql;
    const QString t = criteria.trimmed();
    lookups::LookupSteps steps;
    steps.exact = sql::CodeSearchDoctor(t);
    steps.count = sql::CodeSearchDoctorCount(t);
    steps.messageWhenNone = false;
    steps.pick = {QStringLiteral("Doctors"), t, sql::CodeSearchDoctorList()};
    steps.reread = [](const QString &code) { return sql::CodeSearchDoctorById(code); };
    steps.picker = trackedPicker();
    const auto row = lookups::RunLookup(steps);
    if (!row) {
        // Also reached when the pick list is cancelled, so the doctor typed before does not
        // survive a failed search; the other searches return without touching their record.
        doctor_ = DoctorFound{};
        return false;
    }
    doctor_.ResultCode = row->Text(QStringLiteral("DoctorID"));
    doctor_.LastName = row->Text(QStringLiteral("LastName"));
    doctor_.FirstName = row->Text(QStringLiteral("FirstName"));
    doctor_.MiddleName = row->Text(QStringLiteral("MiddleName"));
    return true;
}

bool clsCodeSearch::searchCompany(const QString &criteria)
{
    namespace sql = lookups::sql;
    const QString t = criteria.trimmed();
    lookups::LookupSteps steps;
    steps.exact = sql::CodeSearchCompany(t);
    steps.count = sql::CodeSearchCompanyCount(t);
    steps.messageWhenNone = false;
    steps.pick = {QStringLiteral("Companies"), t, sql::CodeSearchCompanyList()};
    steps.reread = [](const QString &code) { return sql::CodeSearchCompanyById(code); };
    steps.picker = trackedPicker();
    const auto row = lookups::RunLookup(steps);
    if (!row) return false;
    company_.ResultCode = row->Text(QStringLiteral("AccountNum"));
    company_.CompanyName = row->Text(QStringLiteral("Company"));
    return true;
}

bool clsCodeSearch::searchDosage(const QString &criteria)
{
    namespace sql = lookups::sql;
    const QString t = criteria.trimmed();
    lookups::LookupSteps steps;
    steps.exact = sql::CodeSearchDosage(t);
    steps.count = sql::CodeSearchDosageCount(t);
    steps.messageWhenNone = false;
    steps.pick = {QStringLiteral("Dosages"), t, sql::CodeSearchDosageList()};
    // The exact statement serves for the re-read too, as the picked value is searched just like
    // typed text.
    steps.reread = [](const QString &code) { return sql::CodeSearchDosage(code); };
    steps.picker = trackedPicker();
    const auto row = lookups::RunLookup(steps);
    if (!row) return false;
    dosage_.ResultCode = row->Text(QStringLiteral("DosageID"));
    dosage_.Description = row->Text(QStringLiteral("Dosage"));
    // A Null or non-numeric frequency becomes 0 here, not the 1 that a fresh DosageFound starts
    // with.
    dosage_.Frequency = row->Value(QStringLiteral("Frequency")).toInt();
    return true;
}

bool clsCodeSearch::searchExam(const QString &criteria, int slot, const QString &sectionForm)
{
    namespace sql = lookups::sql;
    const common::ExamMaster &master = common::SectionKindOfForm(sectionForm).Exams;
    // Passed for every exam list, not just list 21, so the value set by the caller reaches all
    // five.
    const QString section = OtherSectionID;
    const QString t = criteria.trimmed();
    lookups::LookupSteps steps;
    steps.exact = sql::CodeSearchExam(master, section, t);
    steps.count = sql::CodeSearchExamCount(master, section, t);
    steps.messageWhenNone = false;
    steps.pick = {QLatin1String(kExamLists[slot].caption), t, sql::CodeSearchExamList(master, section)};
    // The section is copied and the master only referred to; the lambda is used within this call,
    // while that reference is still good.
    steps.reread = [&master, section](const QString &code) {
        return sql::CodeSearchExam(master, section, code);
    };
    steps.picker = trackedPicker();
    const auto row = lookups::RunLookup(steps);
    if (!row) return false;
    ExamFound &found = exams_[static_cast<size_t>(slot)];
    found.ResultCode = row->Text(QStringLiteral("ResultCode"));
    found.Name = row->Text(QStringLiteral("Name"));
    found.Classification = row->Text(QStringLiteral("Classification"));
    found.FixRate = row->Text(QStringLiteral("FixRate"));
    // The column name is built from the index: 0 reads RateA and 14 reads RateO.
    for (int i = 0; i < 15; ++i)
        found.Rate[static_cast<size_t>(i)] =
            common::ValueToDouble(row->Value(QStringLiteral("Rate") + QChar('A' + i)));
    return true;
}

} // namespace Sollen

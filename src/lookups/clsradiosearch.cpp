#include "lookups/clsradiosearch.h"

#include "common/state.h"
#include "lookups/frmpatientlistopd.h"
#include "lookups/frmsearch.h"
#include "lookups/lookup_pattern.h"

#include <stdexcept>

namespace {

// Shared by every radiology search of the program.
struct SearchObjects {
    std::unique_ptr<Galvet::clsInterpretation> interpretation;
    std::unique_ptr<Galvet::clsRadioSection> section;
    std::unique_ptr<Galvet::clsRadioEmployee> employee;
    std::unique_ptr<Galvet::clsOutpatientSearch> outpatient;
    std::unique_ptr<Galvet::clsInpatientSearch> inpatient;
    std::unique_ptr<Galvet::clsFileNumSearch> fileNum;
    QString hospital;
};

SearchObjects &shared()
{
    // Never destroyed: a search component released at any time, even by
    // another file's exit handler, finds the objects it releases.
    static SearchObjects *objects = new SearchObjects;
    return *objects;
}

template <class T> T &require(const std::unique_ptr<T> &p)
{
    // A search before the objects exist (or after they were released) fails
    // cleanly in the caller's hands.
    if (!p) throw std::logic_error("The radiology search objects are not created.");
    return *p;
}

} // namespace

clsRadioSearch::~clsRadioSearch()
{
    SearchObjects &s = shared();
    const QString hospital = s.hospital;
    s = SearchObjects{};
    s.hospital = hospital;
}

void clsRadioSearch::Initialize_Classes()
{
    SearchObjects &s = shared();
    s.interpretation = std::make_unique<Galvet::clsInterpretation>();
    s.section = std::make_unique<Galvet::clsRadioSection>();
    s.employee = std::make_unique<Galvet::clsRadioEmployee>();
    s.outpatient = std::make_unique<Galvet::clsOutpatientSearch>();
    s.inpatient = std::make_unique<Galvet::clsInpatientSearch>();
    s.fileNum = std::make_unique<Galvet::clsFileNumSearch>();
}

void clsRadioSearch::SetHospital(const QString &name)
{
    shared().hospital = name;
}

Galvet::clsInterpretation &clsRadioSearch::Interpretation()
{
    return require(shared().interpretation);
}
Galvet::clsRadioSection &clsRadioSearch::Section()
{
    return require(shared().section);
}
Galvet::clsRadioEmployee &clsRadioSearch::Employee()
{
    return require(shared().employee);
}
Galvet::clsOutpatientSearch &clsRadioSearch::Outpatient()
{
    return require(shared().outpatient);
}
Galvet::clsInpatientSearch &clsRadioSearch::Inpatient()
{
    return require(shared().inpatient);
}
Galvet::clsFileNumSearch &clsRadioSearch::FileNum()
{
    return require(shared().fileNum);
}

Galvet::SearchObject &clsRadioSearch::object(int type)
{
    switch (type) {
    case 201:
        return Interpretation();
    case 202:
        return Section();
    case 203:
        return Employee();
    case 204:
        return Outpatient();
    case 205:
        return Inpatient();
    case 206:
        return FileNum();
    default:
        throw std::invalid_argument("Unknown radiology search type.");
    }
}

bool clsRadioSearch::SearchListing(const QString &SearchCriteria, int SearchType, bool ViewMode)
{
    // An unknown type, or a search before the objects exist, finds nothing.
    if (SearchType < 201 || SearchType > 203 || !ready()) return false;
    type_ = SearchType;
    Galvet::SearchObject &o = object(SearchType);
    text_ = SearchCriteria;
    if (SearchType != 203) o.RevenueID = RevenueID;
    if (SearchType == 201) o.SectionID = SectionID;
    // A look-up that finds nothing leaves the record of the last one found.
    if (o.Validate(text_)) return o.FillUpProperty(text_);
    if (!ViewMode || lookups::RunCount(o.SearchCount()) <= 0) return false;
    const auto code = lookups::GenericPickList({o.SearchCaption(), o.SearchCriteria(), o.SearchQuery()});
    if (!code) return false;
    text_ = *code;
    return o.FillUpProperty(text_); // a pick not found again is no record
}

bool clsRadioSearch::PatientListing(const QString &SearchCriteria, int SearchType, bool ViewMode)
{
    if (SearchType < 204 || SearchType > 206 || !ready()) return false;
    lookups::ListSectionCode = RevenueID;
    type_ = SearchType;
    Galvet::SearchObject &o = object(SearchType);
    text_ = SearchCriteria;
    if (SearchType == 206) o.RevenueID = RevenueID;
    if (o.ValidatePatient(text_)) return o.FillUpProperty(text_);
    if (!ViewMode) return false;
    frmPatientListOPD &w = frmPatientListOPD::Default();
    w.ListCaption = o.SearchCaption();
    w.CurrentCaption = o.CurrentCaption();
    w.PatientRecord = o.SearchCriteria();
    w.PatientQuery = o.SearchQuery();
    // A file-number list is searched by surname or by the number itself.
    w.NumberCaption = SearchType == 206 ? QStringLiteral("File #") : QStringLiteral("Admission #");
    w.Show(platform::vbModal);
    if (!w.Valid) return false;
    text_ = w.ResultCode;
    return o.FillUpProperty(text_); // a pick not found again is no record
}

bool clsRadioSearch::ready() const
{
    return shared().fileNum != nullptr;
}

bool clsRadioSearch::FileNumFound(const QString &fileNum)
{
    if (!ready()) return false;
    Galvet::clsFileNumSearch &f = FileNum();
    f.RevenueID = common::Prog.CurrentRevenueID;
    return f.Found(fileNum);
}

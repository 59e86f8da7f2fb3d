/*
 * Reads a rate by its class letter and puts the program's code-search component behind the
 * CodeSearchPort interface. The component is one shared object that keeps state between calls, so
 * each search sets its mode, and for list 21 its section, before running, and takes the result
 * straight afterwards.
 */
#include "pricing/code_search_port.h"

#include "lookups/codesearch_component.h"

namespace pricing {

double ExamRecord::RateOf(const QString &rateClass) const
{
    if (rateClass.size() != 1) return 0;
    // "A" gives 0 and "O" gives 14. A lower-case "a" gives 32, falls outside the array and yields
    // 0, so callers must pass upper case.
    const int index = rateClass.at(0).unicode() - 'A';
    return index >= 0 && index < RateClasses ? Rate[static_cast<size_t>(index)] : 0;
}

namespace {

class ProgramSearch : public CodeSearchPort {
public:
    Answer<std::optional<ExamRecord>> Search(const QString &criteria, int list,
                                             const QString &otherSectionId) override
    {
        return Reading<std::optional<ExamRecord>>(
            QStringLiteral("the exam search"), [&]() -> std::optional<ExamRecord> {
                Sollen::clsCodeSearch &search = lookups::CodeSearchComponent();
                search.SearchMode = true;
                if (list == 21) search.OtherSectionID = otherSectionId;
                if (!search.SearchListing(criteria, list)) return std::nullopt;
                const Sollen::ExamFound *found = search.ExamRecordOfList(list);
                if (!found) return std::nullopt;
                // The fields are copied into a record of its own, which a later search on the
                // shared component cannot change.
                return ExamRecord{found->ResultCode, found->Name, found->Classification, found->Rate,
                                  found->FixRate};
            });
    }

    std::optional<CompanyRecord> SearchCompany(const QString &criteria) override
    {
        Sollen::clsCodeSearch &search = lookups::CodeSearchComponent();
        search.SearchMode = true;
        if (!search.SearchListing(criteria, 3)) return std::nullopt;
        return CompanyRecord{search.CompanyRecord().ResultCode, search.CompanyRecord().CompanyName};
    }

    bool Cancelled() const override { return lookups::CodeSearchComponent().Cancelled; }
};

} // namespace

CodeSearchPort &ProgramCodeSearch()
{
    static ProgramSearch search;
    return search;
}

} // namespace pricing

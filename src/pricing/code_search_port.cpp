#include "pricing/code_search_port.h"

#include "common/messages.h"

namespace pricing {

double ExamRecord::RateOf(const QString &rateClass) const
{
    if (rateClass.size() != 1) return 0;
    const int index = rateClass.at(0).toUpper().unicode() - 'A';
    return index >= 0 && index < RateClasses ? Rate[static_cast<size_t>(index)] : 0;
}

namespace {

class ProgramSearch : public CodeSearchPort {
public:
    std::optional<ExamRecord> Search(const QString &, int, const QString &) override
    {
        common::NotBuiltYet("The exam look-up of the code search");
    }
    std::optional<CompanyRecord> SearchCompany(const QString &) override
    {
        common::NotBuiltYet("The company list of the code search");
    }
    bool Cancelled() const override { return false; }
};

} // namespace

CodeSearchPort &ProgramCodeSearch()
{
    static ProgramSearch search;
    return search;
}

} // namespace pricing

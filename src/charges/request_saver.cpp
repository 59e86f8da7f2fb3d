#include "charges/request_saver.h"

#include "common/messages.h"
#include "common/state.h"

namespace charges {

namespace {

class ProgramSectionPort : public SectionPort {
public:
    SectionFacts Current() const override
    {
        const auto &p = common::Prog;
        return {p.CurrentRevenueID, p.CurrentGtype, p.CurrentSectionForm, p.CurrentRefNumSuffix};
    }
    bool Switch(const QString &) override { common::NotBuiltYet("The section switch of a save"); }
};

} // namespace

SectionPort &ProgramSections()
{
    static ProgramSectionPort port;
    return port;
}

SaveOutcome SaveRequest(const RequestSnapshot &, SavePorts &)
{
    common::NotBuiltYet("Saving a request");
}

} // namespace charges

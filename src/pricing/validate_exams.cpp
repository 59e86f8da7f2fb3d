#include "pricing/validate_exams.h"

#include "common/messages.h"
#include "pricing/code_search_port.h"
#include "pricing/patient_facts.h"

namespace pricing {

PricingPorts &ProgramPricingPorts()
{
    static DbPatientFacts facts;
    static PricingPorts ports{ProgramCodeSearch(), facts};
    return ports;
}

bool ValidateExams(ExamRowContext &, const QString &, PricingPorts &)
{
    common::NotBuiltYet("Pricing an exam");
}

PricingResult PriceExam(const PricingRequest &, PricingPorts &)
{
    common::NotBuiltYet("Pricing an exam");
}

} // namespace pricing

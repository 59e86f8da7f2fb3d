#include "charges/markup_apply.h"

#include "common/messages.h"

namespace charges {

MarkUpStyle InPatientMarkUps()
{
    common::NotBuiltYet("The in-patient mark-up style");
}

MarkUpStyle OutPatientMarkUps()
{
    common::NotBuiltYet("The out-patient mark-up style");
}

void ReapplyAll(common::GridCells &, const common::GridColumns &, const Conditions &, MarkUpState &,
                const MarkUpStyle &, MarkUpMessages &)
{
    common::NotBuiltYet("Re-applying the mark-ups");
}

Evaluation EvaluateConditions(const MarkUpSettings &, const QDateTime &, const std::vector<QDate> &, bool,
                              const std::optional<WardFlags> &, const QString &, common::RequestKind)
{
    common::NotBuiltYet("Evaluating the mark-ups");
}

} // namespace charges

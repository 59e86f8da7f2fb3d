#include "charges/request_forms.h"

#include "common/messages.h"

namespace charges {

void PrintRequestForm(const RequestSnapshot &, const QString &)
{
    common::NotAvailable();
}

void PrintCostCenterSlip(const RequestSnapshot &, const QString &)
{
    common::NotAvailable();
}

} // namespace charges

#include "charges/send_payment.h"

#include "common/messages.h"

namespace charges {

CommandOutcome SendForPayment(const RequestSnapshot &, SavePorts &)
{
    common::NotAvailable();
    return {};
}

} // namespace charges

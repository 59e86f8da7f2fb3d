#include "charges/fund.h"

#include "common/messages.h"

namespace charges {

namespace {
FundService *installed = nullptr;
}

FundService *InstalledFundService()
{
    return installed;
}

void InstallFundService(FundService *service)
{
    installed = service;
}

FundCheck CheckFundBalance(FundService &, const QString &, const QString &, const QString &, const QString &,
                           bool, bool)
{
    common::NotBuiltYet("The fund check");
}

} // namespace charges

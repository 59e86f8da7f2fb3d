#include "charges/file_numbers.h"

#include "common/messages.h"

namespace charges {

std::optional<QString> ProposeFileNumber(const QString &, bool)
{
    common::NotBuiltYet("Proposing a file number");
}

std::optional<FileNumberOwner> FileNumberHeldByOther(const QString &, const QString &, const QString &)
{
    common::NotBuiltYet("Checking a file number");
}

void StoreFileNumber(const QString &, const QString &, const QString &, const PatientNames &)
{
    common::NotBuiltYet("Storing a file number");
}

} // namespace charges

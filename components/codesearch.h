#pragma once
// The code search component: exam, doctor, company, address and dosage
// searches. This holds what the start-up hands it.

#include "platform/database.h"

#include <QString>

namespace Sollen {
class clsCodeSearch {
public:
    static constexpr const char *ProgID = "Sollen.clsCodeSearch";
    QString MTS_Server;
    bool SearchMode = false;
    QString CompanyName;
    void Initialize_Classes() { initialized_ = true; }
    bool initialized() const { return initialized_; }
    platform::Connection *Connection = nullptr;

private:
    bool initialized_ = false;
};
} // namespace Sollen

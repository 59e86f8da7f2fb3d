#pragma once
// The radiology search component: patient, interpretation, section and
// employee searches. This holds what the start-up hands it.

#include "platform/database.h"

#include <QString>

namespace Dunmer {
class clsRadioSearch {
public:
    static constexpr const char *ProgID = "Dunmer.clsRadioSearch";
    void Initialize_Classes() { initialized_ = true; }
    bool initialized() const { return initialized_; }
    platform::Connection *InitConnection = nullptr;
    QString Hospital;
    QString RevenueID;

private:
    bool initialized_ = false;
};
} // namespace Dunmer

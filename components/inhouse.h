#pragma once
// The in-house components the start-up creates and hands the connection to.
// They hold what they were given; their searches and windows come with the
// windows that use them. Work they do on the database goes through the
// program's connection of the moment (common::Db()), so a log-off that
// replaces the current-user component leaves them working.

#include "platform/database.h"

#include <QString>

#include <memory>

namespace KESTRA_User {
class clsCurrentUser;
}

namespace Jurrow {
// Supply pick lists.
class clsListDrugs {
public:
    static constexpr const char *ProgID = "Jurrow.clsListDrugs";
    // False when the connection is not open.
    bool InitConnection(platform::Connection &connection);
    platform::Connection *connection() const { return connection_; }

private:
    platform::Connection *connection_ = nullptr;
};
} // namespace Jurrow

namespace Nerrit {
// Supply information and stock-card postings.
class clsDrug {
public:
    static constexpr const char *ProgID = "Nerrit.clsDrug";
    bool InitConnect(platform::Connection &connection);
    platform::Connection *connection() const { return connection_; }

private:
    platform::Connection *connection_ = nullptr;
};
} // namespace Nerrit

namespace Rasmet {
// Diagnosis-code search: given the connection at start-up, nothing more.
class ICDCodeSearch {
public:
    static constexpr const char *ProgID = "Rasmet.ICDCodeSearch";
    platform::Connection *ActiveConnection = nullptr;
};
} // namespace Rasmet

namespace Pondel {
// Master patient search.
class clsPatientSearch {
public:
    static constexpr const char *ProgID = "Pondel.clsPatientSearch";
    // The second argument names the server to use; empty uses the one of
    // the connection. False when the connection is not open.
    bool InitConnection(platform::Connection &connection, const QString &serverName);
    platform::Connection *connection() const { return connection_; }

private:
    platform::Connection *connection_ = nullptr;
};
} // namespace Pondel

namespace Fasken {
// The alternative result-entry window's component.
class clsResultEntry {
public:
    static constexpr const char *ProgID = "Fasken.clsResultEntry";
    std::shared_ptr<KESTRA_User::clsCurrentUser> DataConnection;
    QString UserID;
    QString RevenueID;
    QString HospitalName;
    QString HospitalAddress;
};
} // namespace Fasken

namespace Lensik {
// The inventory adjustment window's component.
class clsInventory {
public:
    static constexpr const char *ProgID = "Lensik.clsInventory";
    void setconnection(std::shared_ptr<KESTRA_User::clsCurrentUser> user);
    const std::shared_ptr<KESTRA_User::clsCurrentUser> &user() const { return user_; }

private:
    std::shared_ptr<KESTRA_User::clsCurrentUser> user_;
};
} // namespace Lensik

namespace KESTRAClasses {
// Report printing and e-mailing of results.
class clsKESTRA {
public:
    static constexpr const char *ProgID = "KESTRAClasses.clsKESTRA";
    QString EXEPath;
    std::shared_ptr<KESTRA_User::clsCurrentUser> KESTRAUser;
};
} // namespace KESTRAClasses

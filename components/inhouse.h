#pragma once
// The in-house components the start-up creates and hands the connection to.
// Their searches and windows come with the windows that use them.
//
// The connection handed over at start-up belongs to the current-user
// component of that moment, which a log-off closes and releases; a component
// that kept it would work on a closed (or freed) connection ever after. So
// the connection calls only check that the connection is usable, and the
// components work on the program's connection of the moment (connection(),
// that is platform::Db()), which always carries the start-up settings. The
// components handed the current-user component itself keep it as given
// (it stays alive, closed, after a log-off) and work on
// components::Program.CurrentUser.

#include "platform/database/database.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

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
    platform::Connection &connection() const;

    // The list's title.
    QString ListTitle;
    // True lists the pharmacy's drugs, false the central supply's; the
    // stand-in lists every supply of the inventory master either way.
    bool DrugsORCSR = false;
    // Shows the supplies whose code or name holds `criteria`, with their
    // stock at `location`, for the user to pick one (modal). The item code
    // picked; "" when the list was closed without a pick. `showAll` is the
    // component's own switch and narrows nothing here.
    QString ShowList(QString &criteria, bool showAll, QString &location);
};
} // namespace Jurrow

namespace Nerrit {
// The supply a search of the component made current.
struct DrugItem {
    QString ItemID;
    QString ItemName;
    platform::Currency SellingPrice;
    bool Unrestricted = false;
    // True for an item taken off the list (inactive).
    bool Status = false;
    // The item's inventory part (`Invent`): its stock on hand at the
    // location searched ("0" where it is not stocked) and its selling prices
    // to admitted and to out-patients.
    QString StockOnHand;
    platform::Currency SellingPriceIn, SellingPriceOut;
};

// The component's item object (`Drug`): a search by item number makes that
// item the current one; a search that finds nothing leaves none, so a caller
// never reads an earlier item as the one just searched.
class clsDrugObject {
public:
    // The search kind is the stock location the stock on hand is read at.
    // The admission number (passed when inventory switch 89 is on) narrows
    // nothing in this component: every supply of the inventory master is
    // found by its number.
    bool SearchDrug(long itemNumber, int kind, QString *admissionNumber = nullptr);
    const DrugItem &CurrentItem() const { return current_; }

private:
    DrugItem current_;
};

// Supply information and stock-card postings.
class clsDrug {
public:
    static constexpr const char *ProgID = "Nerrit.clsDrug";
    bool InitConnect(platform::Connection &connection);
    platform::Connection &connection() const;
    clsDrugObject &Drug() { return drug_; }

private:
    clsDrugObject drug_;
};
} // namespace Nerrit

namespace Rasmet {
// Diagnosis-code search: created at start-up; it works on the session's
// connection, nothing more.
class ICDCodeSearch {
public:
    static constexpr const char *ProgID = "Rasmet.ICDCodeSearch";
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
    platform::Connection &connection() const;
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
    QString RequestNum;
    QString Gtype;
    QString HospitalTitle;
    QString DefaultRadioId;
    QString DefaultRadio;
    // Run once when the window ShowResultEntry opened closes (the caller
    // frees what it took for the request).
    std::function<void()> Closed;
    // Opens the component's own result window for RequestNum, modeless; a
    // new window per call.
    void ShowResultEntry();
};
} // namespace Fasken

namespace Lensik {
// The inventory adjustment window's component.
class clsInventory {
public:
    static constexpr const char *ProgID = "Lensik.clsInventory";
    void setconnection(std::shared_ptr<KESTRA_User::clsCurrentUser> user);
    const std::shared_ptr<KESTRA_User::clsCurrentUser> &user() const { return user_; }
    // Shows the stock adjustment window (physical count), modal.
    void Adjust();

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
    // Reports read the logged-in user's databases (the stand-in has no other).
    bool UseDefaultDatabase = false;
    // Opens the report file at `reportPath` and presents it as the component
    // presents that report (MainReportUses): the values after the path fill
    // its parameter fields, its hospital name and address, and either it
    // prints at once on the program's printer or it shows in a report window
    // (modal) under a caption the values give. Raises platform::ReportError
    // when the file cannot be opened or shown.
    void OpenMainReport(const QString &reportPath, const QVariantList &values);
};
// How the component presents one report file: each number is the position
// of a value among those after the path (0 the first; -1 none).
struct MainReportUse {
    QString file;             // the file's name, compared without case
    std::vector<int> fields;  // the parameter fields in order (-1: an empty text)
    int hospitalName = -1;    // the report's hospital name
    int hospitalAddress = -1; // and address
    bool viewer = false;      // shown in a report window; else printed at once
    int caption = -1;         // the window's caption (-1 or empty: the file's name)
    int groupTree = -1;       // the window's group tree (a Boolean value)
};
// The reports the component is handed, and the use of any other file (its
// values fill the fields in order and it is shown).
const std::vector<MainReportUse> &MainReportUses();
const MainReportUse &MainReportUseOf(const QString &reportPath);
} // namespace KESTRAClasses

#pragma once
// Creating the in-house components by ProgID, and the faults a test can
// order of them: a ProgID that cannot be created (as an unregistered
// library), a connection call that answers False or raises.
//
//   auto drugs = components::CreateObject<Jurrow::clsListDrugs>();   // its own ProgID
//   auto drugs = components::CreateObject<Jurrow::clsListDrugs>("Jurrow.clsListDrugs");
//
//   components::SetFault("Jurrow.clsListDrugs", components::Fault::CreateFails);  // tests
//   components::ClearFaults();
//
// Every component class carries `static constexpr const char *ProgID`.

#include <QString>

#include <memory>
#include <stdexcept>

namespace components {

// The error raised when an object cannot be created or a component call
// fails; Number and Description as the program's error handlers read them.
class ComponentError : public std::runtime_error {
public:
    ComponentError(long number, const QString &description)
        : std::runtime_error(description.toStdString()), number_(number), description_(description)
    {
    }
    long Number() const { return number_; }
    const QString &Description() const { return description_; }

private:
    long number_;
    QString description_;
};

// "ActiveX component can't create object"
inline constexpr long ErrCannotCreate = 429;
// A component that cannot use the connection it was given.
inline constexpr long ErrConnectFailed = 3709;

enum class Fault {
    None,
    CreateFails,         // CreateObject raises ComponentError 429
    ConnectReturnsFalse, // the component's connection call answers False
    ConnectRaises,       // the component's connection call raises ComponentError
};
void SetFault(const QString &progId, Fault fault);
Fault FaultOf(const QString &progId);
void ClearFaults();

// Raises ComponentError when the fault says so (the connection calls use it).
// Answers false for ConnectReturnsFalse.
bool ConnectAllowed(const QString &progId);

template <class T> std::shared_ptr<T> CreateObject(const QString &progId = QString::fromLatin1(T::ProgID))
{
    if (progId.compare(QString::fromLatin1(T::ProgID), Qt::CaseInsensitive) != 0 ||
        FaultOf(progId) == Fault::CreateFails)
        throw ComponentError(ErrCannotCreate, QStringLiteral("ActiveX component can't create object"));
    return std::make_shared<T>();
}

} // namespace components

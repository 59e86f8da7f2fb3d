#pragma once
// Every refusal of a save, made before anything is written or any number is
// drawn: the reason, the doctor, the entries, the quantities, the e-mail
// address, the cash basis, codes typed over, quantities too large, a file
// number that is another patient's.
//
// Two groups, in the order the windows have always asked them: the
// command's own (reason, doctor code, doctor name; then the administrator
// gate), and the saving's (PlanSave), which also finds the lines the
// cash-basis rule leaves out.

#include "charges/save_snapshot.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace charges {

enum class CommandKind { Save, SaveAndPrint, SendForPayment };

// A refusal: its message, and what the window does with its controls.
struct Refusal {
    QString message;
    int style = 0; // message-box buttons and icon
    QString title;
    QString focus;               // the control that takes the focus ("txtReason"), "" for none
    int row = -1, col = -1;      // the cell the entry box opens on, -1 for none
    bool showEmailPanel = false; // the e-mail frame opens
    bool disableGrid = false;    // the grid is disabled (the in-patient reason refusal of Save)
    // The file-number box takes this number (a "*New" number another
    // workstation took meanwhile: the next one is proposed).
    std::optional<QString> fileNumber;
};

// Whether the command checks the reason first (and runs the window's
// GetDiagnosis before): the section asks for a reason, and the out-patient
// number is not the walk-in's "CASH".
bool ChecksReason(const RequestSnapshot &snapshot);

// The command's own checks, before the administrator gate: the reason, the
// doctor's code (out-patient Save, both windows' Save&Print) and name.
std::optional<Refusal> CheckCommand(const RequestSnapshot &snapshot, CommandKind command);

// What the saving's checks decided: the first refusal, else the lines the
// cash-basis rule leaves out and whether the request carries the e-mail
// service fee.
struct SavePlan {
    std::optional<Refusal> refusal;
    std::vector<int> droppedRows; // grid rows left out by the cash-basis rule
    QStringList droppedLines;     // their exams, as the clerk is told before saving
    bool emailCharge = false;     // a line carries the e-mail service fee
    // An in-patient save's server time and open log-in row, read with its
    // checks so that the save itself does not read them: its stock cards
    // are posted at the time read plus the time since, and its supplies are
    // named in the remarks read (none: no open log-in row).
    struct ServerNowAndLogin {
        QDateTime serverNow;
        QElapsedTimer since;
        std::optional<QString> remarks;
    };
    std::optional<ServerNowAndLogin> readWithChecks;
    bool Drops(int row) const;
};
class SectionPort;
// The saving's checks, with the current section `sections` gives. Reads the
// database (cash basis, doctor, e-mail charges, free items, file numbers)
// but writes nothing.
SavePlan PlanSave(const RequestSnapshot &snapshot, SectionPort &sections);

// Every refusal before any writing: the command's checks, then the
// saving's (without the administrator gate between them).
std::optional<Refusal> CheckBeforeSave(const RequestSnapshot &snapshot, CommandKind command);

// The message the clerk gets before the rest is saved: the items the
// cash-basis rule leaves out.
QString DroppedLinesNotice(const QStringList &droppedLines);

// What every charging window tells of a line's cells before anything is
// written, in one wording: a code or department typed over and not looked
// up again (`row` the grid line), a quantity the charge rows cannot hold.
QString CodeNotLookedUpText(const QString &code, int row);
QString DepartmentNotLookedUpText(const QString &department, int row);
// A quantity is a number from 0 to 32,767, as the charge rows hold it.
bool QuantityFitsCharge(const QString &quantity);
QString QuantityOutOfRangeText(const QString &exam);

// The typed numbers of a line as the charge rows must hold them, checked
// before any of them is sent or converted: its quantity, then the amount it
// is charged at and the fees of the doctors it names (empty: none). The
// first that does not fit, with its refusal's words.
struct LineOutOfRange {
    enum Field { Quantity, Amount, ReaderFee, PFFee } field;
    QString message;
    // The column of the grid the field is typed in (the amount's: the
    // price).
    int Column(const common::GridColumns &columns) const;
};
std::optional<LineOutOfRange> ChargeLineOutOfRange(const QString &exam, const QString &quantity,
                                                   const QString &amount, const QString &readerFee = {},
                                                   const QString &pfFee = {});

} // namespace charges

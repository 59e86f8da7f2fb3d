// A new user's walk through the main window on the demo department: log in,
// press every command button and choose every menu item the user may use,
// and answer whatever opens the simplest way (Esc, Close, Cancel, No, OK).
// Nothing may crash, no message may tell of a database error, and every list
// of a window that opens shows the demo rows it is there for.
#include "startup_fixture.h"
#include "support/layout_check.h"
#include "support/text_fit.h"

#include "app/hooks.h"
#include "assessment/frmassess.h"
#include "common/request_grid.h"
#include "common/session.h"
#include "common/state.h"
#include "components/logindialog.h"
#include "platform/forms/commoncontrols.h"
#include "platform/forms/keys.h"
#include "results/frmresultentry.h"
#include "worklist/frmstatuspatientlist.h"
#include "worklist/worklist_query.h"

#include <QApplication>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace {

using platform::Form;

// The controls of one kind under a window (its controls have no meta-object
// of their own, so findChildren cannot tell them apart).
template <class C> std::vector<C *> controlsOf(QObject &parent)
{
    std::vector<C *> found;
    for (QObject *o : parent.findChildren<QObject *>())
        if (auto *c = dynamic_cast<C *>(o)) found.push_back(c);
    return found;
}

platform::CommandButton *commandNamed(QObject &parent, const char *name)
{
    for (auto *button : controlsOf<platform::CommandButton>(parent))
        if (button->Name() == QLatin1String(name)) return button;
    return nullptr;
}

QString plain(const QString &caption)
{
    QString text = caption;
    return text.remove(QLatin1Char('&')).trimmed();
}

// How a window that opens is answered, when closing it at once is not the
// simplest (or not the most telling) answer.
enum class WindowAnswer {
    Close,     // Esc, else its Close / Cancel / Exit / OK button, else its close box
    PickFirst, // click the first row of its list and Select: the next step opens
    Unlock,    // the lock window: Unlock, which asks for the log-in again
    LogIn,     // the log-in dialog: the walking user logs in again
};

struct WindowRule {
    WindowAnswer answer = WindowAnswer::Close;
    // A window that lists nothing until the user searches: the box the user
    // types in (Enter searches), and the query that finds a demo patient's
    // last name to type for the section in use (%1) before its lists are
    // looked at.
    const char *searchBox = nullptr, *searchFor = nullptr;
    // A grid the user fills (a request's exam lines), empty until then.
    const char *entryGrid = nullptr;
    // The tab of its tab control SSTab1 that holds its list, chosen before
    // the lists are looked at (-1: as it opens).
    int listTab = -1;
    // Section buttons that switch the program's section for good: once the
    // window is tried out, the user picks the section he came with again.
    const char *sectionButtons = nullptr;
    // What the user enters before the window is looked at (a line of the
    // entry grid), when the window offers it.
    void (*enter)(Form &) = nullptr;
    // Where the user goes on from the window before leaving it: each window
    // and panel that opens is handed to `look` with the step that opened it.
    void (*goOn)(Form &, const std::function<void(QWidget &, const QString &)> &look) = nullptr;
};

// A walk-in's cash assessment: the name typed, then a line of the section's
// first exam (Enter on its department and its code), and Enter on its
// quantity: the grid moves on to the line's next open cell.
void assessmentLine(Form &form)
{
    auto &w = static_cast<frmAssess &>(form);
    if (!w.optWalkin->isVisibleTo(&w) || !w.optWalkin->isEnabled()) return;
    ui::Click(w.optWalkin);
    for (auto [box, text] : {std::pair{w.txtSname.get(), "WALKER"}, std::pair{w.txtFname.get(), "NEW"},
                             std::pair{w.txtMname.get(), "USER"}}) {
        ui::Type(box, QString::fromLatin1(text));
        ui::Press(box, platform::vbKeyReturn);
    }
    ASSERT_TRUE(w.fraExams->Enabled()) << "the walk-in's name opens the exams";
    auto rs = common::Open(QStringLiteral("SELECT TOP 1 ItemID FROM RADIOLOGY..tbBillExamListing WHERE "
                                          "RevenueID = %1 ORDER BY ItemID")
                               .arg(platform::SqlLiteral(common::Prog.CurrentRevenueID)));
    if (rs.Eof()) return;
    const common::GridColumns &c = common::AssessmentColumns();
    ui::ClickCell(w.grdTable, 1, c.department);
    ASSERT_TRUE(w.txtEntry->isVisible()) << "no entry box on the department";
    ui::Press(w.txtEntry, platform::vbKeyReturn);
    ASSERT_EQ(w.grdTable->Col(), c.code) << "the department was refused";
    w.txtEntry->SetText(QString());
    ui::Type(w.txtEntry, rs.Text(0));
    ui::Press(w.txtEntry, platform::vbKeyReturn);
    ASSERT_NE(w.grdTable->Col(), c.code) << rs.Text(0).toStdString() << " was refused";
    ui::ClickCell(w.grdTable, 1, c.quantity);
    ASSERT_TRUE(w.txtEntry->isVisible()) << "no entry box on the quantity";
    ui::Press(w.txtEntry, platform::vbKeyReturn);
    ui::Flush();
}

// The worklist on the day of the section's latest demo result: that request
// opened with F6, as the radiologist opens it (one with stored versions
// first), and every panel of its result window opened in turn and left
// open, as a user may leave them. The window is closed again before the walk
// goes on.
void resultWindowFromTheWorklist(Form &form, const std::function<void(QWidget &, const QString &)> &look)
{
    auto &list = static_cast<::frmStatusPatientList &>(form);
    const QString section = platform::SqlLiteral(common::Prog.CurrentRevenueID);
    auto history = common::Open(
        QStringLiteral("SELECT HistoryTableName FROM RADIOLOGY..tbRadiologyRevenues WHERE RevenueID = %1")
            .arg(section));
    const QString versions = history.Eof() || history.Text(0).isEmpty()
                                 ? QStringLiteral("SELECT NULL WHERE 1 = 0")
                                 : QStringLiteral("SELECT RequestNum FROM RADIOLOGY..") + history.Text(0);
    auto rs = common::Open(
        QStringLiteral("SELECT TOP 1 r.RequestNum, r.TransDate FROM RADIOLOGY..tbRadiologyRequests r WHERE "
                       "r.RevenueID = %1 AND r.Status IN ('Y', 'V') AND ISNULL(r.swfin, '') <> 'C' ORDER BY "
                       "CASE WHEN r.RequestNum IN (%2) THEN 0 ELSE 1 END, r.TransDate DESC")
            .arg(section, versions));
    if (rs.Eof()) return; // a section without a demo result
    const QString request = rs.Text(0);
    const QDate day = rs.Value(1).toDateTime().date();
    list.dtSearchStartDate->SetValue(QDateTime(day, QTime(0, 0)));
    list.dtSearchEndDate->SetValue(QDateTime(day, QTime(0, 0)));
    ui::Press(list.grdRequest, platform::vbKeyF5);
    int row = -1;
    for (int r = 1; r < list.grdRequest->Rows(); ++r)
        if (list.grdRequest->TextMatrix(r, worklist::ColAccession) == request) row = r;
    ASSERT_GE(row, 1) << "the worklist does not list the demo's request " << request.toStdString();
    ui::ClickCell(list.grdRequest, row, worklist::ColPatientName);
    ui::Press(list.grdRequest, platform::vbKeyF6);
    ui::Flush();
    QPointer<::frmResultEntry> w;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *window = dynamic_cast<::frmResultEntry *>(top); window && window->IsLoaded()) w = window;
    ASSERT_TRUE(w) << "F6 on the demo's request " << request.toStdString() << " opened no result window";
    look(*w, QStringLiteral("frmResultEntry"));
    const std::pair<platform::CommandButton *, const char *> steps[] = {
        {w->cmdOptions.get(), "Show Options"},     {w->cmdSupplies.get(), "Supplies"},
        {w->cmdNormalTemp.get(), "Normal Temp."},  {w->cmdCodedTemp.get(), "Coded Temp."},
        {w->cmdRadCode.get(), "technologist ..."}, {w->cmdView.get(), "View Versions"}};
    for (const auto &[button, step] : steps) {
        if (!w) return;
        if (!button->isVisibleTo(w) || !button->isEnabled()) continue;
        ui::Click(button);
        ui::Flush();
        if (!w) return;
        look(*w, QString::fromLatin1(step));
        // A template list reads as words, never as stored rich text.
        platform::FlexGrid &templates = *w->grdInterpretations;
        if (templates.isVisibleTo(w)) {
            for (int r = templates.FixedRows(); r < templates.Rows(); ++r)
                for (int c = templates.FixedCols(); c < templates.Cols(); ++c)
                    EXPECT_FALSE(templates.TextMatrix(r, c).contains(QLatin1String("\\rtf")))
                        << step << ": " << templates.TextMatrix(r, c).left(60).toStdString();
        }
    }
    if (w && w->pctPrevious->isVisible() && w->grdVersions->Rows() > 1) {
        ui::DoubleClickCell(w->grdVersions, 1, 1);
        ui::Flush();
        if (w) look(*w, QStringLiteral("a version"));
    }
    if (w) w->Unload();
    ui::Flush();
}

const std::map<QString, WindowRule> &windowRules()
{
    static const std::map<QString, WindowRule> rules = {
        {QStringLiteral("frmUserLogin"), {WindowAnswer::LogIn, nullptr, nullptr}},
        // The worklist goes on to a demo request's result window.
        {QStringLiteral("frmStatusPatientList"),
         {WindowAnswer::Close, nullptr, nullptr, nullptr, -1, nullptr, nullptr, resultWindowFromTheWorklist}},
        {QStringLiteral("frmStandBy"), {WindowAnswer::Unlock, nullptr, nullptr}},
        // The request inquiries go on to the patient's requests.
        {QStringLiteral("frmRequestMaster"),
         {WindowAnswer::PickFirst, "txtSearch",
          "SELECT TOP 1 LastName FROM RADIOLOGY..tbRadiologyRequests WHERE RevenueID = %1 "
          "AND ISNULL(swfin, '') <> 'C' ORDER BY TransDate DESC"}},
        // A patient's requests go on with the first of them: the borrowing
        // window and the film windows of Film Adjustment and Film Inventory
        // open on it.
        {QStringLiteral("frmRequestFile"), {WindowAnswer::PickFirst, nullptr, nullptr}},
        // The films wasted of a request are typed into an empty count column.
        {QStringLiteral("frmFilmsWasteEntry"), {WindowAnswer::Close, nullptr, nullptr, "grdTable"}},
        // The discharge notices go on to the clearance of the first patient.
        {QStringLiteral("frmDischargeNotice"), {WindowAnswer::PickFirst, nullptr, nullptr}},
        // The out-patient charge goes on to the chosen visit.
        {QStringLiteral("frmPatientListOPD"), {WindowAnswer::PickFirst, nullptr, nullptr}},
        // The request windows open on an empty exam grid for the clerk.
        {QStringLiteral("frmInPatient"), {WindowAnswer::Close, nullptr, nullptr, "grdTable"}},
        {QStringLiteral("frmOutPatient"), {WindowAnswer::Close, nullptr, nullptr, "grdTable"}},
        // So do the pharmacy and supply request windows, on an empty item grid.
        {QStringLiteral("frmPHEntry"), {WindowAnswer::Close, nullptr, nullptr, "mshflexEntry"}},
        {QStringLiteral("frmCSEntry"), {WindowAnswer::Close, nullptr, nullptr, "mshflexEntry"}},
        {QStringLiteral("frmAssess"),
         {WindowAnswer::Close, nullptr, nullptr, "grdTable", -1, nullptr, assessmentLine}},
        // Scheduling opens on its entry tab; its list is on the other.
        {QStringLiteral("frmScheduling"), {WindowAnswer::Close, nullptr, nullptr, nullptr, 0}},
        // The status board lists the day the user chose (today, the last
        // button its explorer presses) once a name is searched.
        {QStringLiteral("frmRequestStatus"),
         {WindowAnswer::Close, "txtSearch",
          "SELECT TOP 1 LastName FROM RADIOLOGY..tbRadiologyRequests WHERE RevenueID = %1 "
          "AND convert(date, TransDate, 101) = convert(date, getdate(), 101) ORDER BY TransDate DESC"}},
        {QStringLiteral("frmSearchRequest"),
         {WindowAnswer::PickFirst, "txtSearch",
          "SELECT TOP 1 LastName FROM RADIOLOGY..tbRadiologyRequests WHERE RevenueID = %1 AND Status = 'X' "
          "AND ISNULL(swfin, '') <> 'C' ORDER BY TransDate DESC"}},
        // The ward-request list loads the section's requests once a name is
        // found (or every one, after asking).
        {QStringLiteral("frmNursingRequest"),
         {WindowAnswer::Close, "txtName",
          "SELECT TOP 1 m.LastName FROM STATION..tbNurseCommunicationFile n JOIN PATIENT_DATA..tbMaster m ON "
          "m.HospNum = n.HospNum WHERE n.Revenueid = %1 AND ISNULL(n.RecordStatus, '') IN ('', 'P') "
          "ORDER BY n.RequestDate DESC"}},
        // The cancellation's supplies are those built into the picked exams,
        // often none.
        {QStringLiteral("frmCancellation"), {WindowAnswer::Close, nullptr, nullptr, "grdSupplies"}},
        // The billed-patient search lists once a billed patient's name is
        // searched (any section: late charges follow the patient).
        {QStringLiteral("frmReceivableSearch"),
         {WindowAnswer::Close, "txtSearch",
          "SELECT TOP 1 m.LastName FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbMaster m "
          "ON m.HospNum = p.HospNum WHERE p.BillingDate IS NOT NULL AND %1 IS NOT NULL ORDER BY p.IDNum"}},
        // The assessment status lists the section's lines of today once a
        // name is searched.
        {QStringLiteral("frmAssessStatus"),
         {WindowAnswer::Close, "txtLastname",
          "SELECT TOP 1 Name FROM BILLING..tbCashAssessment WHERE (RevenueID = %1 OR DepartmentID = %1) "
          "AND convert(date, TransDate, 101) = convert(date, getdate(), 101) ORDER BY TransDate DESC"}},
        // The slip look-ups list a slip's lines or doctors' fees once its
        // number is typed (any section: the number alone finds the slip).
        {QStringLiteral("frmVerifySlip"),
         {WindowAnswer::Close, "txtRefNum",
          "SELECT TOP 1 RefNum FROM BILLING..tbBillDailyBill WHERE RefNum = 'C940101' AND %1 IS NOT NULL"}},
        {QStringLiteral("frmDoctorPF"),
         {WindowAnswer::Close, "txtChargeSlip",
          "SELECT TOP 1 RefNum FROM BILLING..tbBillDailyBill WHERE RefNum = 'C940101' AND %1 IS NOT NULL"}},
        {QStringLiteral("frmBackLog"),
         {WindowAnswer::Close, "txtChargeSlip",
          "SELECT TOP 1 RefNum FROM BILLING..tbCashAssessment WHERE RefNum = 'XR9401' AND %1 IS NOT NULL"}},
        // The shared patient list (the ledger's and the reprint's search)
        // lists the admitted patients of a name once it is searched; the
        // walk leaves it unpicked.
        {QStringLiteral("frmPatientList"),
         {WindowAnswer::Close, "txtSearch",
          "SELECT TOP 1 m.LastName FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbMaster m "
          "ON m.HospNum = p.HospNum WHERE p.DcrDate IS NULL AND %1 IS NOT NULL ORDER BY p.IDNum"}},
        // The reprint lists a stay's charges once its patient is found and
        // View Charges pressed.
        {QStringLiteral("frmReprint"), {WindowAnswer::Close, nullptr, nullptr, "grdTable"}},
        // The credit memo lists the cancelled exams of a receipt once its
        // number is typed.
        {QStringLiteral("frmCreditMemo"),
         {WindowAnswer::Close, "txtCSlip",
          "SELECT TOP 1 RefNum FROM RADIOLOGY..tbRadiologyRequests WHERE swfin = 'C' AND RefNum LIKE 'OR%' "
          "AND %1 IS NOT NULL ORDER BY RequestNum"}},
        // The exam master lists the section's exams; an exam's supplies are
        // filled by the user once an exam is open.
        {QStringLiteral("frmExamBuild"), {WindowAnswer::Close, nullptr, nullptr, "grdSupplies"}},
        // The user logs list the log-ins of today of a user of the section
        // once the user is typed.
        {QStringLiteral("frmUserLogs"),
         {WindowAnswer::Close, "txtSearch",
          "SELECT TOP 1 l.EmployeeID FROM RADIOLOGY..tbRadiology_UserLogin l JOIN "
          "RADIOLOGY..tbRadioUserRights r "
          "ON r.EmployeeID = l.EmployeeID WHERE '|' + r.RadioSectionID + '|' LIKE '%|' + %1 + '|%' AND "
          "convert(date, l.LogInDate, 101) = "
          "convert(date, getdate(), 101) ORDER BY l.EmployeeID"}},
        // The walk-in master file lists its patients once a name is searched.
        // The set-up window's modality strip makes the picked section the
        // program's; its numbered settings are on its second options tab.
        {QStringLiteral("frmSetup"), {WindowAnswer::Close, nullptr, nullptr, nullptr, -1, "optDepartment"}},
        {QStringLiteral("frmWalkInUpdate"),
         {WindowAnswer::Close, "txtSearch",
          "SELECT TOP 1 LastName FROM PATIENT_DATA..tbCashPatient WHERE HospNum <> %1 ORDER BY LastName"}},
    };
    return rules;
}

// A message that tells of a database or program error rather than speaking
// to the user.
bool isErrorMessage(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("SQL|Could not find stored procedure|no such (table|column|function)|"
                       "Invalid (object|column) name|syntax|ambiguous column|constraint|Conversion failed|"
                       "not supported|error|Object variable|Unexpected"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(text).hasMatch();
}

// The lists of a window and how many rows each shows.
std::vector<std::pair<QString, int>> listRows(Form &form)
{
    std::vector<std::pair<QString, int>> lists;
    auto shown = [&](QWidget *w) { return w->isVisibleTo(&form); };
    for (auto *grid : controlsOf<platform::FlexGrid>(form))
        if (shown(grid)) {
            // A list that found nothing may keep one blank row.
            int rows = 0;
            for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
                for (int c = grid->FixedCols(); c < grid->Cols(); ++c)
                    if (!grid->TextMatrix(r, c).trimmed().isEmpty()) {
                        ++rows;
                        break;
                    }
            lists.emplace_back(grid->Name(), rows);
        }
    for (auto *list : controlsOf<platform::ListBox>(form))
        if (shown(list)) lists.emplace_back(list->Name(), list->ListCount());
    for (auto *view : controlsOf<platform::ListView>(form))
        if (shown(view)) lists.emplace_back(view->Name(), view->Count());
    for (auto *combo : controlsOf<platform::ComboBox>(form))
        if (shown(combo)) lists.emplace_back(combo->Name(), combo->ListCount());
    return lists;
}

// Answers everything that opens while the walk goes on, and notes what is
// wrong with it.
class WalkDialogs : public platform::Dialogs {
public:
    WalkDialogs(QString employee, QString password)
        : employee_(std::move(employee)), password_(std::move(password)),
          previous_(platform::InstallDialogs(this))
    {
    }
    ~WalkDialogs() override { platform::InstallDialogs(previous_); }

    QString command; // what the user did last
    QStringList opened;
    // The same, with the caption each showing had: one list window serves
    // several lists (a patient pick, then that patient's film folders).
    QStringList openedAs;
    std::vector<QString> messages;

    int MessageBox(const platform::Message &message) override
    {
        messages.push_back(message.text);
        EXPECT_FALSE(isErrorMessage(message.text))
            << command.toStdString() << " says: " << message.text.toStdString();
        // Leaving a window that holds what it loaded, the walker means to
        // leave it.
        if (message.text == QLatin1String("Abandon current entry?")) return platform::vbYes;
        const auto answers = message.answers();
        for (int simplest : {platform::vbCancel, platform::vbNo, platform::vbOK})
            if (std::find(answers.begin(), answers.end(), simplest) != answers.end()) return simplest;
        return message.defaultAnswer();
    }
    std::optional<QString> InputBox(const QString &prompt, const QString &, const QString &) override
    {
        messages.push_back(prompt);
        return std::nullopt;
    }
    std::optional<QString> OpenFile(const platform::FileDialogRequest &) override { return std::nullopt; }
    std::optional<platform::SaveFileChoice> ChooseSaveFile(const platform::FileDialogRequest &) override
    {
        return std::nullopt;
    }
    std::optional<QColor> ChooseColor(const QColor &) override { return std::nullopt; }
    bool ChoosePrinter(QPrinter &) override { return false; }
    void PopupMenu(Form &, platform::Menu &) override {}

    void ShowModal(Form &form) override
    {
        struct Depth {
            Depth() { ++ui::ModalDepth(); }
            ~Depth() { --ui::ModalDepth(); }
        } depth;
        QPointer<Form> guard(&form);
        // The window the box serves: the one the user was in.
        QPointer<QWidget> owner = QApplication::activeWindow();
        form.show();
        ui::Activate(form);
        if (!guard) return;
        if (owner && owner != guard.data()) {
            const QString away = layoutcheck::AwayFromOwner(form, *owner);
            if (!away.isEmpty() && faults_.insert(away.section(QStringLiteral(" opens"), 0, 0)).second)
                ADD_FAILURE() << command.toStdString() << ": " << away.toStdString();
        }
        Answer(form);
        ui::Flush();
        if (guard && guard->isVisible()) {
            ADD_FAILURE() << command.toStdString() << ": " << form.Name().toStdString() << " was left open";
            guard->Hide();
        }
    }

    // Looks at a window that opened and answers it.
    void Answer(Form &form)
    {
        const QString name = form.Name();
        // What a window's own buttons open while it is tried out is noted with
        // the button: two look-up buttons may open one pick list each. One
        // window serves several lists, so each is told apart by its caption.
        const QString label =
            exploring_ ? QStringLiteral("%1 (%2)").arg(name, command.section(QStringLiteral(" > "), -1))
                       : name;
        opened << label;
        openedAs << label + QStringLiteral(" \"") + form.Caption() + QLatin1Char('"');
        const auto rule = windowRules().find(name);
        const WindowRule none;
        const WindowRule &r = rule == windowRules().end() ? none : rule->second;
        const bool looks = r.answer != WindowAnswer::LogIn && r.answer != WindowAnswer::Unlock;
        auto checkLists = [&] {
            for (const auto &[list, rows] : listRows(form)) {
                if (rows > 0 || (r.entryGrid && list == QLatin1String(r.entryGrid))) continue;
                ADD_FAILURE() << command.toStdString() << ": " << name.toStdString() << "."
                              << list.toStdString() << " shows no demo row";
            }
        };
        if (r.listTab >= 0)
            for (auto *tabs : controlsOf<platform::TabControl>(form))
                if (tabs->Name() == QLatin1String("SSTab1")) tabs->SetTab(r.listTab);
        // A list is looked at as it opens, or once the user searched.
        if (looks && !r.searchBox) checkLists();
        QPointer<Form> guard(&form);
        const QString sectionBefore = common::Prog.CurrentRevenueID;
        if (looks) explore(form);
        if (!guard || !guard->isVisible()) return;
        if (r.sectionButtons && common::Prog.CurrentRevenueID != sectionBefore)
            for (auto *option : controlsOf<platform::OptionButton>(form))
                if (option->Name() == QLatin1String(r.sectionButtons) && option->isVisibleTo(&form) &&
                    option->Caption() == sectionBefore) {
                    ui::Click(option);
                    break;
                }
        if (r.searchBox) {
            for (auto *box : controlsOf<platform::TextBox>(form))
                if (box->Name() == QLatin1String(r.searchBox)) {
                    auto rs = common::Open(QString::fromLatin1(r.searchFor)
                                               .arg(platform::SqlLiteral(common::Prog.CurrentRevenueID)));
                    ASSERT_FALSE(rs.Eof())
                        << "no demo request in section " << common::Prog.CurrentRevenueID.toStdString();
                    ui::Type(box, rs.Text(0).toUpper());
                    ui::Press(box, platform::vbKeyReturn);
                }
            checkLists();
        }
        if (!guard) return;
        if (looks && r.enter) r.enter(form);
        if (!guard) return;
        if (looks) CheckFit(form);
        if (looks && r.goOn) {
            const QString outer = command;
            r.goOn(form, [&](QWidget &window, const QString &step) {
                command = outer + QStringLiteral(" > ") + step;
                std::printf("    %s\n", qPrintable(command));
                CheckFit(window);
            });
            command = outer;
        }
        if (!guard) return;
        switch (r.answer) {
        case WindowAnswer::LogIn: {
            auto &login = static_cast<KESTRA_User::frmUserLogin &>(form);
            ui::Type(login.txtEmployeeCode, employee_);
            ui::Type(login.txtPassword, password_);
            ui::Click(login.cmdOK);
            break;
        }
        case WindowAnswer::Unlock:
            if (auto *unlock = commandNamed(form, "cmdOK")) ui::Click(unlock);
            break;
        case WindowAnswer::PickFirst:
            pickFirst(form);
            break;
        case WindowAnswer::Close:
            break;
        }
        if (guard && guard->isVisible()) close(*guard);
    }

    // Every text of the window fits its box at the design size, and the
    // window shows whole on the screen: nothing drawn over another control
    // or past its frame, a title, the window with its frame on the screen,
    // every box with its caption. Each fault is told once, where it is
    // first seen.
    void CheckFit(QWidget &window)
    {
        for (const QString &cut : textfit::TextsCut(window))
            // A template's text column shows the start of a whole result,
            // which the preview beside it shows in full.
            if (!cut.startsWith(QLatin1String("frmResultEntry.grdInterpretations[col 3]")) &&
                cuts_.insert(cut.section(QStringLiteral(" \""), 0, 0)).second)
                ADD_FAILURE() << command.toStdString() << ": text cut: " << cut.toStdString();
        static const QRegularExpression geometry(QStringLiteral(" \\([^)]*\\)"));
        for (const QString &fault : layoutcheck::LayoutFaults(window))
            if (faults_.insert(QString(fault).remove(geometry)).second)
                ADD_FAILURE() << command.toStdString() << ": layout: " << fault.toStdString();
    }

private:
    // The first time a window opens, the user tries what it offers short of
    // choosing, saving or leaving: every option, check box and other button.
    void explore(Form &form)
    {
        if (exploring_ || !explored_.insert(form.Name()).second) return;
        exploring_ = true;
        QPointer<Form> guard(&form);
        const QString outer = command;
        auto tryOut = [&](QWidget *control, const QString &what) {
            if (!guard || !control->isVisibleTo(guard) || !control->isEnabled()) return;
            command = outer + QStringLiteral(" > ") + guard->Name() + QLatin1Char('.') + what;
            ui::Click(control);
        };
        // Options and boxes are put back as they were, so the window goes on
        // as it opened.
        std::vector<QPointer<platform::OptionButton>> chosen;
        for (auto *option : controlsOf<platform::OptionButton>(form))
            if (option->isChecked()) chosen.emplace_back(option);
        // An element of a control array is told by its index too.
        auto named = [](platform::ControlEvents *control) {
            return control->Index() < 0 ? control->Name()
                                        : QStringLiteral("%1(%2)").arg(control->Name()).arg(control->Index());
        };
        for (auto *option : controlsOf<platform::OptionButton>(form))
            tryOut(option, named(option));
        for (const auto &option : chosen)
            if (option) tryOut(option, named(option));
        for (auto *box : controlsOf<platform::CheckBox>(form)) {
            tryOut(box, named(box));
            tryOut(box, named(box));
        }
        if (guard) {
            static const QRegularExpression leaving(
                QStringLiteral(
                    "^(Select|OK|Close|Cancel|Exit|Save|Apply|Delete|Remove|Post|Print|Unlock|Clear|Ignore)"),
                QRegularExpression::CaseInsensitiveOption);
            for (auto *button : controlsOf<platform::CommandButton>(form))
                if (!leaving.match(plain(button->text())).hasMatch()) tryOut(button, named(button));
        }
        command = outer;
        exploring_ = false;
    }

    static void pickFirst(Form &form)
    {
        for (auto *view : controlsOf<platform::ListView>(form)) {
            if (!view->isVisibleTo(&form) || view->Count() == 0) continue;
            view->SetSelected(1, true);
            if (auto *select = commandNamed(form, "cmdSelect")) ui::Click(select);
            return;
        }
        for (auto *grid : controlsOf<platform::FlexGrid>(form)) {
            if (!grid->isVisibleTo(&form) || grid->Rows() <= grid->FixedRows()) continue;
            ui::ClickCell(grid, grid->FixedRows(), grid->FixedCols());
            if (auto *select = commandNamed(form, "cmdSelect")) ui::Click(select);
            return;
        }
    }

    static void close(Form &form)
    {
        QPointer<Form> guard(&form);
        QWidget *focus = form.focusWidget() ? form.focusWidget() : &form;
        ui::PressQt(focus, Qt::Key_Escape);
        if (!guard || !guard->isVisible()) return;
        for (const char *caption : {"Close", "Cancel", "Exit", "OK", "Ignore"}) {
            for (auto *button : controlsOf<platform::CommandButton>(form)) {
                if (!button->isVisibleTo(&form) || !button->isEnabled() ||
                    plain(button->text()).compare(QLatin1String(caption), Qt::CaseInsensitive) != 0)
                    continue;
                ui::Click(button);
                if (!guard || !guard->isVisible()) return;
            }
        }
        form.Unload(); // its close box
    }

    QString employee_, password_;
    platform::Dialogs *previous_;
    std::set<QString> explored_;
    std::set<QString> cuts_;
    std::set<QString> faults_;
    bool exploring_ = false;
};

// A command of the main window the user can reach.
struct Command {
    QString name;
    // Whether the user can still use it: another log-in on the way may have
    // switched it off.
    std::function<bool()> available;
    std::function<void()> trigger;
};

// Where a button sits: the top bar, or one of the two panels the main
// buttons open (0 none); the side panel is never shown.
int panelOf(frmMain &main, QWidget *button, bool &reachable)
{
    reachable = true;
    for (QWidget *w = button->parentWidget(); w && w != &main; w = w->parentWidget()) {
        if (w == main.pctRequest.get()) return 1;
        if (w == main.pctMaintenance.get()) return 2;
        if (w == main.Picture1.get()) reachable = false;
    }
    return 0;
}

// Every button and menu item of the main window the user may use now.
std::vector<Command> reachableCommands(frmMain &main)
{
    std::vector<Command> commands;
    for (auto *button : controlsOf<platform::CommandButton>(main)) {
        bool reachable = false;
        const int panel = panelOf(main, button, reachable);
        QWidget *container = panel == 1   ? static_cast<QWidget *>(main.pctRequest.get())
                             : panel == 2 ? static_cast<QWidget *>(main.pctMaintenance.get())
                                          : static_cast<QWidget *>(&main);
        // A panel opens only by its main button.
        if (panel && (!main.cmdMain(panel)->isEnabled() || !main.cmdMain(panel)->isVisible()))
            reachable = false;
        if (!reachable || !button->isEnabled() || !button->isVisibleTo(container)) continue;
        QString name = button->Name();
        if (button->Index() >= 0) name += QStringLiteral("(%1)").arg(button->Index());
        QPointer<platform::CommandButton> target(button);
        auto available = [&main, target, panel, container] {
            return target && target->isEnabled() && target->isVisibleTo(container) &&
                   (!panel || main.cmdMain(panel)->isEnabled());
        };
        commands.push_back({name, available, [&main, target, panel] {
                                if (panel) ui::Click(main.cmdMain(panel));
                                ASSERT_TRUE(target);
                                ASSERT_TRUE(target->isVisible());
                                ui::Click(target.data());
                            }});
    }
    // Menu items, walked from the menu bar: a hidden or disabled menu hides
    // its items.
    std::set<platform::Menu *> nested;
    const auto menus = controlsOf<platform::Menu>(main);
    for (auto *menu : menus)
        for (auto *item : menu->Items())
            nested.insert(item);
    std::function<void(platform::Menu *)> walk = [&](platform::Menu *menu) {
        if (!menu->Visible() || !menu->Enabled() || menu->Caption() == QLatin1String("-")) return;
        if (!menu->Items().empty()) {
            for (auto *item : menu->Items())
                walk(item);
            return;
        }
        QPointer<platform::Menu> target(menu);
        auto available = [target] { return target && target->Enabled() && target->Visible(); };
        commands.push_back({menu->Name(), available, [target] {
                                ASSERT_TRUE(target);
                                ui::Click(target.data());
                            }});
        // Its shortcut key, pressed with the focus on the main window.
        const QKeySequence keys = menu->Shortcut();
        if (keys.isEmpty()) return;
        commands.push_back({menu->Name() + QStringLiteral(" [") + keys.toString() + QLatin1Char(']'),
                            available, [&main, keys] {
                                const QKeyCombination key = keys[0];
                                ui::PressQt(main.cmdExit, key.key(), key.keyboardModifiers());
                            }});
    };
    for (auto *menu : menus)
        if (!nested.count(menu)) walk(menu);

    // Commands the main window keeps hidden until a poll or a site shows
    // them, run as their buttons would while the user may use them.
    for (platform::CommandButton *button :
         {main.cmdAppointment.get(), main.cmdScheduledRequests.get(), main.cmdSchedules.get(),
          main.cmdAppoint.get(), main.lblRequest.get(), main.cmdCensus.get(), main.Command5.get()}) {
        if (button->isVisible()) continue; // walked with the buttons above
        QPointer<platform::CommandButton> target(button);
        commands.push_back({button->Name() + QStringLiteral(" (hidden)"),
                            [target] { return target && target->isEnabled(); },
                            [target] {
                                ASSERT_TRUE(target);
                                target->Click();
                            }});
    }

    // The user leaves the window alone: one tick of every running timer.
    for (auto *timer : controlsOf<platform::Timer>(main)) {
        if (!timer->Enabled()) continue;
        QPointer<platform::Timer> target(timer);
        commands.push_back({timer->Name() + QStringLiteral(" (one tick)"),
                            [target] { return target && target->Enabled(); }, [target] { target->fire(); }});
    }

    // The main window's own gestures.
    auto always = [] { return true; };
    commands.push_back({QStringLiteral("Ctrl+Shift (lock)"), always,
                        [&main] { ui::Press(main.cmdExit, platform::vbKeyShift, platform::vbCtrlMask); }});
    commands.push_back(
        {QStringLiteral("F2"), always, [&main] { ui::Press(main.cmdExit, platform::vbKeyF2); }});
    commands.push_back({QStringLiteral("background picture, five double-clicks"), always, [&main] {
                            for (int i = 0; i < 5; ++i)
                                ui::DoubleClick(main.Picture2);
                        }});
    return commands;
}

struct Walker {
    const char *name, *employee, *password;
    // What the log-in says first, if anything.
    const char *greeting;
    // Commands the user must be able to reach (a check that the walk found them).
    std::vector<const char *> reaches;
};

} // namespace

class WalkThrough : public StartupTest, public ::testing::WithParamInterface<Walker> {};

TEST_P(WalkThrough, EveryCommandOpensOnTheDemoDepartment)
{
    const Walker &who = GetParam();
    logInAs(QString::fromLatin1(who.employee), QString::fromLatin1(who.password));
    if (who.greeting) dialogs.Answer(QString::fromLatin1(who.greeting));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());

    // The program's own hooks, as its start routine installs them.
    app::InstallProgramHooks();
    WalkDialogs walk(QString::fromLatin1(who.employee), QString::fromLatin1(who.password));
    walk.CheckFit(main);
    std::vector<Command> commands = reachableCommands(main);
    QStringList names;
    for (const Command &c : commands)
        names << c.name;
    for (const char *name : who.reaches)
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name;

    // The commands that end the program go last.
    const QStringList endings = {QStringLiteral("mnuExit")};
    std::stable_partition(commands.begin(), commands.end(),
                          [&](const Command &c) { return !endings.contains(c.name); });
    for (const Command &c : commands) {
        SCOPED_TRACE(c.name.toStdString());
        walk.command = c.name;
        const qsizetype before = walk.opened.size();
        const qsizetype beforeAs = walk.openedAs.size();
        const size_t told = walk.messages.size();
        if (!c.available()) {
            std::printf("  %-24s (switched off by the log-in on the way)\n", qPrintable(c.name));
            continue;
        }
        c.trigger();
        ui::Flush();
        // The main window as the command leaves it: a panel it opened shows
        // whole.
        walk.CheckFit(main);
        // Windows opened modeless are looked at and closed too.
        // Answering one window may delete other top-level widgets (tool
        // tips, windows it closes): each is looked at only while it lives.
        std::vector<QPointer<QWidget>> tops;
        for (QWidget *w : QApplication::topLevelWidgets())
            tops.emplace_back(w);
        for (const QPointer<QWidget> &w : tops) {
            if (!w) continue;
            auto *form = qobject_cast<Form *>(w.data());
            if (!form || form == &main || !form->isVisible()) continue;
            walk.Answer(*form);
            ui::Flush();
        }
        EXPECT_EQ(common::Prog.PollingErrorText, QString()) << "a poll failed";
        // One action opens a window (as one list) once.
        const QStringList opened = walk.openedAs.mid(beforeAs);
        for (const QString &name : opened)
            EXPECT_EQ(opened.count(name), 1) << name.toStdString() << " opened again and again";
        if (endings.contains(c.name)) {
            EXPECT_TRUE(ended || !main.IsLoaded());
            break;
        }
        ASSERT_TRUE(main.IsLoaded()) << c.name.toStdString() << " closed the main window";
        ASSERT_FALSE(ended) << c.name.toStdString() << " ended the program";
        QStringList said;
        for (size_t i = told; i < walk.messages.size(); ++i)
            said << QStringLiteral("\"%1\"").arg(walk.messages[i].left(60));
        std::printf("  %-24s %s %s\n", qPrintable(c.name),
                    qPrintable(walk.opened.mid(before).join(QStringLiteral(", "))),
                    qPrintable(said.join(QStringLiteral(", "))));
        std::fflush(stdout);
    }
}

INSTANTIATE_TEST_SUITE_P(
    DemoUsers, WalkThrough,
    ::testing::Values(
        Walker{"Administrator",
               "1001",
               "admin",
               nullptr,
               {"cmdCharge", "btnDefault", "btnCancellation", "btnAdjust", "mnuLock", "cmdInventory",
                "mnuSetup", "DoctorPFReport", "cmdMain(3)", "mnuDefault", "invConsign", "cmdUserRights",
                "cmdVerifyRights", "mnuExit"}},
        Walker{"Clerk",
               "2001",
               "clerk",
               nullptr,
               {"cmdCharge", "btnCancellation", "btnBorrow", "mnuLock", "cmdMain(3)", "mnuExit"}},
        Walker{"Radiologist", "3001", "radio", nullptr, {"mnuCancelResult", "mnuLock", "mnuExit"}},
        Walker{"Technologist", "4001", "tech", nullptr, {"btnAdjust", "btnWaste", "mnuExit"}},
        Walker{"ItStaff", "9001", "itstaff", "Default department activated.", {"mnuExit"}}),
    [](const ::testing::TestParamInfo<Walker> &info) { return std::string(info.param.name); });

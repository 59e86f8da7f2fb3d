// The user-log viewer's events: opening on the user's sections, the search
// as the user types, the incremental positioning in the fresh list, one
// row's details, sorting, and printing.
#include "setup/frmuserlogs.h"

#include "setup/statements.h"

#include "common/clsfunction.h"
#include "common/color_scheme.h"
#include "common/grid_sort.h"
#include "common/keyfilters.h"
#include "common/reports.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/forms/keys.h"
#include "platform/services/services.h"
#include "platform/vb/vb.h"

using namespace platform;
using common::Prog;

namespace {

// Twips of the list's columns 0 to 5 whenever it is shown; the rest keep
// the grid's own.
const double UserLogColumnWidths[] = {0, 1500, 4000, 4500, 0, 0};

// These numbers must match the order in which the search result fills the grid. Column 4 has two
// uses: it is the login in the ordinary list, but Load_Details reads the name from it when
// optCommu is chosen.
enum UserLogColumn {
    colCode = 1,
    colUserId = 2,
    colName = 3,
    colLogin = 4,
    colLogout = 5,
    colActivities = 6
};

// The colour is stored with blue in the high byte, which is why C0 comes first.
constexpr long SearchBoxYellow = 0xC0FFFF; // red 255, green 255, blue 192

QString userLogReportPath()
{
    return ProgramFolder() + QStringLiteral("\\Reports\\listuserlogs.rpt");
}

} // namespace

// Ties the controls to the methods below. Typing causes two steps per key: KeyDown rebuilds the
// list, then KeyPress moves to the matching row. Clicking a row or pressing an arrow key goes
// through showRowDetails, which guards Load_Details.
void frmUserLogs::wireEvents()
{
    optDepartment.Click = [this](int Index) { optDepartment_Click(Index); };
    // The key-down search runs before the key reaches the box; the key-press
    // then finds the typed text in that fresh list.
    txtSearch->KeyDown = [this](int &, int) { Search_Log(); };
    txtSearch->KeyPress = [this](int &KeyAscii) { txtSearch_KeyPress(KeyAscii); };
    txtSearch->GotFocus = [this] {
        txtSearch->SetBackColor(SearchBoxYellow);
        cmdSearch->SetEnabled(true);
    };
    cmdSearch->Click = [this] { Search_Log(); };
    gridLog->Click = [this] { showRowDetails(); };
    // Up or Down shows the row that was current when the key went down.
    gridLog->KeyDown = [this](int &KeyCode, int) {
        if (KeyCode == vbKeyUp || KeyCode == vbKeyDown) showRowDetails();
    };
    gridLog->MouseUp = [this](int, int, double, double) {
        // Row 0 is the heading, so only a click there sorts, by the column under the mouse; clicks
        // on data rows leave the order alone.
        if (gridLog->MouseRow() == 0) ModFunc::SortGridColumn(gridLog->MouseCol(), *gridLog);
    };
    cmdClear->Click = [this] { Clear_Fields(); };
    // This only opens the panel with the print choices; the report itself starts from cmdPrint1.
    cmdPrint->Click = [this] { frPrint->SetVisible(true); };
    cmdCancel->Click = [this] { frPrint->SetVisible(false); };
    cmdPrint1->Click = [this] { cmdPrint1_Click(); };
    cmdClose->Click = [this] {
        common::LogRemark(QStringLiteral(" Cancel;"));
        Unload();
    };
}

void frmUserLogs::Form_Load()
{
    // No search has filled the grid yet, so a click on it must not look for details.
    listed_ = false;
    // The answer can be empty, and the label then keeps its own colour.
    if (const auto scheme = common::ApplyColorScheme({this, Shape2, nullptr}))
        lblLogout->SetForeColor(scheme->other);
    // Choosing the current section's button makes it current again (its
    // click); a section beyond the ten leaves every button clear and the
    // current section as it is.
    if (Prog.SetupUnifiedSections) common::ShowSectionButtons(optDepartment, 1, 10);
    common::LogRemark(QStringLiteral("Open User Logs;"));
}

// Puts both dates back to today, so a range typed earlier is lost whenever this runs.
void frmUserLogs::Form_Activate()
{
    setColumnWidths();
    const QString today = vb::Date().toString(QStringLiteral("MM/dd/yyyy"));
    txtStartDate->SetText(today);
    txtEndDate->SetText(today);
}

void frmUserLogs::optDepartment_Click(int Index)
{
    // The section must be selected first: the next line loads the set-up of whatever is current,
    // and in the other order that would be the section just left. Both lines change state of the
    // whole program, not only of this window.
    StoredProcs::SelectSection(optDepartment(Index)->Tag);
    StoredProcs::LoadSectionSetup(Prog.CurrentRevenueID);
}

// Gives the section filter shared by the search and the row check: a fixed code for optCommu,
// empty for all departments, otherwise the current section. optCommu is tested first and wins.
QString frmUserLogs::department()
{
    if (optCommu->Value()) return QStringLiteral("COMMU_MOD");
    if (optAllDept->Value()) return QString();
    return Prog.CurrentRevenueID;
}

void frmUserLogs::setColumnWidths()
{
    // Stops at the shorter of the six widths and the grid's columns, so a grid of two columns
    // takes just the first two. A width of 0 hides columns 0, 4 and 5.
    for (int c = 0; c < int(std::size(UserLogColumnWidths)) && c < gridLog->Cols(); ++c)
        gridLog->SetColWidth(c, UserLogColumnWidths[c]);
}

void frmUserLogs::Search_Log()
{
    FlexGrid &grid = *gridLog;
    grid.Clear();
    // Dropped before the query, so an empty result leaves it false and clicks on the cleared grid
    // look nothing up.
    listed_ = false;
    Recordset rs = common::Open(setup::sql::SearchUserLogs(txtSearch->Text().trimmed(), txtStartDate->Text(),
                                                           txtEndDate->Text(), department()));
    // An empty list leaves the grid cleared; the details stay as they are.
    if (rs.Eof()) return;
    // Drawing stays off while the rows and widths change, so the user doesn't see the columns
    // jump; it must be turned on again afterwards.
    grid.SetRedraw(false);
    grid.SetDataSource(rs);
    setColumnWidths();
    grid.SetRedraw(true);
    rs.Close();
    listed_ = true;
}

// Filters the key, then moves to the first row whose code starts with the text as it will read
// after the key. KeyAscii is a reference: setting it to 0 swallows the key.
void frmUserLogs::txtSearch_KeyPress(int &KeyAscii)
{
    KeyAscii = ModFunc::FilterAllowedKey(
        ModFunc::DigitChars() + ModFunc::LetterChars() + QStringLiteral(",.-/ "), KeyAscii);
    KeyAscii = ModFunc::FilterCommaKey(txtSearch->Text(), KeyAscii);
    if (KeyAscii == 0 || KeyAscii == vbKeyReturn) return;
    FlexGrid &grid = *gridLog;
    const QChar key(KeyAscii);
    const QString text = txtSearch->Text();
    QString wanted;
    if (key.isLetterOrNumber() || QStringLiteral("- .,").contains(key)) {
        // The box doesn't hold the new key yet, so it is added here: with RA in the box, typing D
        // looks for RAD.
        wanted = text + key;
    } else {
        // Backspace, Tab, Esc or "/": the text still in the box.
        if (text.trimmed().size() < 2) {
            // With fewer than two characters left the list returns to its first data row, provided
            // there is one below the heading.
            if (grid.Rows() > 1) {
                grid.SetRow(1);
                grid.SetTopRow(1);
            }
            return;
        }
        wanted = text;
    }
    for (int row = 1; row < grid.Rows(); ++row) {
        if (!ModFunc::TrimUpper(grid.TextMatrix(row, colCode)).startsWith(wanted)) continue;
        grid.SetRow(row);
        grid.SetCol(0);
        grid.SetRowSel(row);
        // Row and column 0 start the selection and the last column ends it, so the whole row is
        // marked.
        grid.SetColSel(grid.Cols() - 1);
        grid.SetTopRow(row);
        return;
    }
}

void frmUserLogs::Clear_Fields()
{
    for (TextBox *box :
         {txtUserid.get(), txtName.get(), txtLogin.get(), txtLogout.get(), txtActivities.get()})
        box->SetText(QString());
}

// Clears first, so a click on the heading or on an unfilled grid leaves the boxes blank and not
// with the previous row's details.
void frmUserLogs::showRowDetails()
{
    Clear_Fields();
    if (listed_ && gridLog->Row() >= 1 && gridLog->Row() < gridLog->Rows()) Load_Details();
}

// The query only confirms that the row still exists under the present dates and section; the texts
// shown come from the grid. If it finds nothing, the boxes stay empty.
void frmUserLogs::Load_Details()
{
    FlexGrid &grid = *gridLog;
    const int row = grid.Row();
    // Answers an empty text for a column the grid doesn't have, since the column count depends on
    // the list shown.
    const auto cell = [&](int col) { return col < grid.Cols() ? grid.TextMatrix(row, col) : QString(); };
    Recordset rs =
        common::Open(setup::sql::CheckUserLogRow(cell(colUserId).trimmed(), txtStartDate->Text(),
                                                 txtEndDate->Text(), cell(colCode).trimmed(), department()));
    if (rs.Eof()) return;
    rs.Close();
    txtUserid->SetText(cell(colUserId));
    txtActivities->SetText(cell(colActivities));
    if (optCommu->Value()) {
        txtName->SetText(cell(colLogin));
        return;
    }
    txtName->SetText(cell(colName));
    txtLogin->SetText(cell(colLogin));
    txtLogout->SetText(cell(colLogout));
}

void frmUserLogs::cmdPrint1_Click()
{
    common::LogRemark(QStringLiteral(" Print User Logs;"));
    // The report takes its own code here, not the COMMU_MOD that department() gives the search.
    const QString module = optCommu->Value() ? QStringLiteral("COMMU") : QString();
    QVariantList parameters;
    // The parameters go by position, eight in both cases. Printing all leaves the two date places
    // empty; printing one user fills them and needs a text in the search box.
    if (optAll->Value()) {
        common::LogRemark(QStringLiteral("Click print ALL User Logs;"));
        parameters = {QStringLiteral("3"), txtSearch->Text(), QString(),           QString(), module,
                      QString(),           Prog.HospitalName, Prog.HospitalAddress};
    } else if (optUser->Value()) {
        if (txtSearch->Text().isEmpty()) {
            MsgBox(QStringLiteral("Cannot Print Your Request because the User ID is blank."), vbOKOnly,
                   QStringLiteral("Message"));
            txtSearch->SetFocus();
            frPrint->SetVisible(false);
            return;
        }
        common::LogRemark(QStringLiteral("Click print User Logs;"));
        parameters = {
            QStringLiteral("1"), txtSearch->Text(), txtStartDate->Text(), txtEndDate->Text(), module,
            QString(),           Prog.HospitalName, Prog.HospitalAddress};
    } else {
        // With neither choice made nothing is printed and the panel stays open.
        return;
    }
    ModFunc::OpenAndPrintReport(userLogReportPath(), QStringLiteral("Radiology"), parameters);
    if (Prog.ReportLoading)
        ModFunc::ShowReport(false, QStringLiteral("User Logs"), false, 1, QString(), QString(), QString(),
                            QString(), QString());
    frPrint->SetVisible(false);
}

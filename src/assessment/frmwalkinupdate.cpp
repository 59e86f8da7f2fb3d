/*
 * Finds walk-in patients and corrects one record at a time over two tabs. A search fills the grid,
 * Edit reads the chosen row's hospital number and loads that record into the second tab, and Save
 * writes the fields back with an audit row, empties them and repeats the search. The hospital
 * number in the locked box ties load and save together. The buttons follow the data: Edit is on
 * while the last search found somebody, Save from the first record loaded.
 */
#include "assessment/frmwalkinupdate.h"

#include "assessment/statements.h"

#include "common/clsfunction.h"
#include "common/color_scheme.h"
#include "common/keyfilters.h"
#include "common/rights.h"
#include "common/server_time.h"
#include "common/session.h"
#include "common/state.h"
#include "lookups/codesearch_component.h"
#include "lookups/lookup_pattern.h"
#include "platform/database/save_runs.h"
#include "platform/forms/keys.h"
#include "platform/forms/layout.h"
#include "platform/vb/vb.h"

#include <QDate>

using namespace platform;
using common::Prog;

namespace {

// The position in this list is the stored civil status: MARRIED is saved as "2" and "2" selects
// MARRIED again. A changed order would give existing records another status.
const char *const kCivilStatuses[] = {"CHILD", "SINGLE", "MARRIED", "WIDOW/ER", "SEPARATED", "DIVORCED"};

} // namespace

// Builds both tabs and attaches the handlers. The lists are still empty here; Form_Load fills
// them.
void frmWalkInUpdate::Design()
{
    FixedDialog(*this, QStringLiteral("Walk-In Master File"), 9000, 7800);
    ssWalkIn->SetTabs(2);
    ssWalkIn->SetTabCaption(0, QStringLiteral("&Search Entry"));
    ssWalkIn->SetTabCaption(1, QStringLiteral("&Edit Entry"));
    QWidget *find = ssWalkIn->Page(0);
    QWidget *edit = ssWalkIn->Page(1);
    Place({{Shape2, nullptr, 0, 0, 9000, 600},
           {Image1, nullptr, 120, 60, 480, 480},
           {Label6, nullptr, 720, 150, 5000, 360, "Walk-In Master File"},
           {ssWalkIn, nullptr, 120, 720, 8760, 6240},
           {cmdClose, nullptr, 7480, 7080, 1400, 435, "&Close"},
           {lblSearchBy, find, 120, 180, 1000, 255, "Search by"},
           {cmbSearchBy, find, 1200, 150, 1800, 315},
           {txtSearch, find, 3100, 150, 5300, 315},
           {fraList, find, 120, 600, 8400, 4500, "Search List"},
           {grdTable, fraList, 120, 270, 8160, 4100},
           {cmdEdit, find, 7100, 5220, 1400, 435, "&Edit"},
           {lblHospNum, edit, 120, 180, 1200, 255, "Hospital #"},
           {txtHospNum, edit, 1400, 150, 2000, 315},
           {fraName, edit, 120, 600, 8400, 1440, "Name"},
           {lblLastname, fraName, 120, 300, 1400, 255, "Last Name"},
           {txtLastname, fraName, 1600, 270, 6600, 315},
           {lblFirstName, fraName, 120, 660, 1400, 255, "First Name"},
           {txtFirstName, fraName, 1600, 630, 6600, 315},
           {lblMiddleName, fraName, 120, 1020, 1400, 255, "Middle Name"},
           {txtMiddleName, fraName, 1600, 990, 6600, 315},
           {fraPersonal, edit, 120, 2100, 8400, 1080, "Personal Information"},
           {lblBirthDate, fraPersonal, 120, 300, 1000, 255, "Birth Date:"},
           {dtpBirthDate, fraPersonal, 1200, 270, 2000, 315},
           {lblAge, fraPersonal, 3400, 300, 500, 255, "Age"},
           {txtAge, fraPersonal, 4000, 270, 700, 315},
           {lblSex, fraPersonal, 120, 690, 1000, 255, "Sex:"},
           {cmbSex, fraPersonal, 1200, 660, 2000, 315},
           {lblCivil, fraPersonal, 3400, 690, 1100, 255, "Civil Status"},
           {cmbCivil, fraPersonal, 4600, 660, 2000, 315},
           {fraAddress, edit, 120, 3240, 8400, 1440, "Address"},
           {lblAddress1, fraAddress, 120, 300, 1600, 255, "House # / Street"},
           {txtAddress1, fraAddress, 1800, 270, 6400, 315},
           {lblAddress2, fraAddress, 120, 660, 1600, 255, "Barangay"},
           {txtAddress2, fraAddress, 1800, 630, 6400, 315},
           {lblAddress3, fraAddress, 120, 1020, 1600, 255, "Town /  Province"},
           {txtAddress3, fraAddress, 1800, 990, 4400, 315},
           {txtZipCode, fraAddress, 6300, 990, 1400, 315},
           {cmdZipCode, fraAddress, 7780, 990, 420, 315, "..."},
           {cmdSave, edit, 7100, 5220, 1400, 435, "&Save"}});
    cmbSearchBy->SetStyle(2);
    cmbSex->SetStyle(2);
    cmbCivil->SetStyle(2);
    // Locked because the save uses this number to name the record to correct.
    txtHospNum->SetLocked(true);
    // The town comes from the loaded record or the address list. It is for display: the save sends
    // the zip code, not this text.
    txtAddress3->SetLocked(true);
    // The check box lets the date be empty; Value() is then null and the save leaves the birth
    // date blank.
    dtpBirthDate->SetCheckBox(true);
    // LoadWalkIn turns it on once a record has been read.
    cmdSave->SetEnabled(false);
    cmdEdit->SetEnabled(false); // until a search finds somebody
    grdTable->SetFixedRows(1);
    grdTable->SetFixedCols(1);

    txtSearch->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            search();
            return;
        }
        // Keys other than Enter go through the upper-case filter, as in the edit fields.
        KeyAscii = ModFunc::UpperCaseKey(KeyAscii);
    };
    txtSearch->KeyDown = [this](int &KeyCode, int) {
        if (KeyCode == vbKeyDown) grdTable->SetFocus();
    };
    // A double-click doesn't pass through the button, so its state is tested here; otherwise rows
    // left from an earlier search could be opened after one that found nobody.
    grdTable->DblClick = [this] {
        if (cmdEdit->Enabled()) cmdEdit_Click();
    };
    grdTable->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii != vbKeyReturn) return;
        KeyAscii = 0;
        if (cmdEdit->Enabled()) cmdEdit_Click();
    };
    cmdEdit->Click = [this] { cmdEdit_Click(); };

    // Enter walks the edit fields in this order.
    const std::vector<QWidget *> chain = {txtLastname.get(),  txtFirstName.get(), txtMiddleName.get(),
                                          dtpBirthDate.get(), cmbSex.get(),       cmbCivil.get(),
                                          txtAddress1.get(),  txtAddress2.get(),  txtZipCode.get()};
    // The list is captured by value because the handlers run long after Design has returned.
    auto next = [chain](QWidget *from) {
        // Stops one short of the end, so the zip code, the last of the nine, has no follower. From
        // txtAddress2 (index 7) the focus goes to index 8; a control not in the list moves
        // nothing.
        for (size_t i = 0; i + 1 < chain.size(); ++i)
            if (chain[i] == from) chain[i + 1]->setFocus();
    };
    // The box and the function are copied into each handler, since both locals are gone by the
    // time a key is pressed.
    for (TextBox *box :
         {txtLastname.get(), txtFirstName.get(), txtMiddleName.get(), txtAddress1.get(), txtAddress2.get()})
        box->KeyPress = [box, next](int &KeyAscii) {
            if (KeyAscii == vbKeyReturn) {
                KeyAscii = 0;
                next(box);
                return;
            }
            KeyAscii = ModFunc::UpperCaseKey(KeyAscii);
        };
    // Moving on also takes the focus from the date, which sets off the age check below. The age
    // box itself is not in the Enter order.
    dtpBirthDate->KeyDown = [this, next](int &KeyCode, int) {
        if (KeyCode == vbKeyReturn) next(dtpBirthDate.get());
    };
    for (ComboBox *list : {cmbSex.get(), cmbCivil.get()})
        list->KeyPress = [list, next](int &KeyAscii) {
            if (KeyAscii == vbKeyReturn) {
                KeyAscii = 0;
                next(list);
            }
        };
    dtpBirthDate->LostFocus = [this] { checkAge(); };
    // Enter looks up what was typed instead of moving on; the "..." button opens the same lookup
    // with no criterion.
    txtZipCode->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            zipCodeLookUp(txtZipCode->Text());
            return;
        }
        KeyAscii = ModFunc::UpperCaseKey(KeyAscii);
    };
    cmdZipCode->Click = [this] { zipCodeLookUp(QString()); };
    cmdSave->Click = [this] { cmdSave_Click(); };
    cmdClose->Click = [this] {
        common::LogRemark(QStringLiteral("Exit Update Walk In Update Form; "));
        Unload();
    };
}

// Fills the lists, whose order matters: the search passes the position in "Search by" to its
// query, and the save takes the first letter of the sex entry and the position of the civil
// status.
void frmWalkInUpdate::Form_Load()
{
    common::ApplyColorScheme({this, Shape2, Label6});
    cmbSearchBy->AddItem(QStringLiteral("Last Name"));
    cmbSearchBy->AddItem(QStringLiteral("Hospital #"));
    cmbSearchBy->SetListIndex(0);
    cmbSex->AddItem(QStringLiteral("MALE"));
    cmbSex->AddItem(QStringLiteral("FEMALE"));
    for (const char *civil : kCivilStatuses)
        cmbCivil->AddItem(QString::fromLatin1(civil));
    common::LogRemark(QStringLiteral("Open Update Walk In Update Form; "));
    ssWalkIn->SetTab(0);
    emptyBirthDate();
}

void frmWalkInUpdate::Form_Activate()
{
    txtSearch->SetFocus();
}

void frmWalkInUpdate::Form_Unload(int &)
{
    common::LogRemark(QStringLiteral("Exit Update Walk In Update Form; "));
}

// An empty birth date shows the server's date greyed.
void frmWalkInUpdate::emptyBirthDate()
{
    // The order counts: the date is set first so that it has something to show, then the null
    // marks it as empty. The save reads that null, not the date on show.
    dtpBirthDate->SetValue(StoredProcs::GetServerDate());
    dtpBirthDate->SetValue(QVariant());
}

// Runs the query for the chosen field and typed text, then sets up the grid whether or not anybody
// was found.
void frmWalkInUpdate::search()
{
    Recordset rs = common::Open(assessment::sql::ListWalkIn(cmbSearchBy->ListIndex(), txtSearch->Text()));
    const bool found = rs.IsOpen() && !rs.Eof();
    // When nobody is found the old rows stay on show, but Edit goes off so that they can't be
    // opened.
    cmdEdit->SetEnabled(found);
    FlexGrid &grid = *grdTable;
    // Drawing is held back until the rows, widths and headings are all in place; every path from
    // here must reach the call that turns it on again.
    grid.SetRedraw(false);
    // A search that finds nobody leaves the list as it was.
    if (found) grid.SetDataSource(rs);
    rs.Close();
    // The fixed first column carries nothing for the user and is hidden by a width of 0.
    grid.SetColWidth(0, 0);
    if (grid.Cols() > 1) grid.SetColWidth(1, 1500);
    // The tests against Cols() here and below cover a grid with fewer columns, as it may be before
    // a search has filled it.
    for (int c = 2; c <= 4 && c < grid.Cols(); ++c)
        grid.SetColWidth(c, 2250);
    // Column 1 takes headers[0], "Hospital #"; it is the column cmdEdit_Click reads, so the query
    // must keep the number first.
    const char *const headers[] = {"Hospital #", "Last Name", "First Name", "Middle Name"};
    for (int c = 1; c <= 4 && c < grid.Cols(); ++c)
        grid.SetTextMatrix(0, c, QString::fromLatin1(headers[c - 1]));
    grid.SetRedraw(true);
    txtSearch->SetFocus();
}

void frmWalkInUpdate::cmdEdit_Click()
{
    common::LogRemark(QStringLiteral("Click Edit; "));
    const int row = grdTable->Row();
    // Row 0 holds the headings, so a row counts from 1 up. Without a valid row nothing is loaded,
    // yet the edit tab still opens.
    if (row >= 1 && row < grdTable->Rows() && grdTable->Cols() > 1) LoadWalkIn(grdTable->TextMatrix(row, 1));
    ssWalkIn->SetTab(1);
}

void frmWalkInUpdate::LoadWalkIn(const QString &hospNum)
{
    Recordset rs = common::Open(assessment::sql::LoadWalkIn(hospNum));
    // Leaves before the first field is touched, so a number not found keeps both the fields and
    // the state of Save.
    if (!rs.IsOpen() || rs.Eof()) return;
    cmdSave->SetEnabled(true);
    txtHospNum->SetText(rs.Text(QStringLiteral("HospNum")));
    txtLastname->SetText(rs.Text(QStringLiteral("LastName")));
    txtFirstName->SetText(rs.Text(QStringLiteral("FirstName")));
    txtMiddleName->SetText(rs.Text(QStringLiteral("MiddleName")));
    // Set before the null test so that a record without a birth date shows today's server date
    // behind the empty mark, as emptyBirthDate does.
    dtpBirthDate->SetValue(StoredProcs::GetServerDate());
    if (rs.IsNull(QStringLiteral("BirthDate")))
        dtpBirthDate->SetValue(QVariant());
    else
        dtpBirthDate->SetValue(vb::CDate(rs.Value(QStringLiteral("BirthDate"))));
    // The stored age is shown as it is; it is compared with the birth date when the focus leaves
    // the date.
    txtAge->SetText(rs.Text(QStringLiteral("Age")));
    // Any value but "M", an empty one included, selects FEMALE.
    cmbSex->SetListIndex(rs.Text(QStringLiteral("Sex")) == QLatin1String("M") ? 0 : 1);
    // An empty status, or one the list has no entry for, shows as single.
    const QString civil = rs.Text(QStringLiteral("CivilStatusId")).trimmed();
    // toInt gives 0 for text that is no number, which would select CHILD; the flag tells that from
    // a real "0". So "2" gives MARRIED, while "" and "7" give SINGLE.
    bool known = false;
    const int position = civil.toInt(&known);
    cmbCivil->SetListIndex(known && position >= 0 && position <= 5 ? position : 1);
    txtAddress1->SetText(rs.Text(QStringLiteral("Address1")));
    txtAddress2->SetText(rs.Text(QStringLiteral("Address2")));
    txtAddress3->SetText(rs.Text(QStringLiteral("Address3")));
    txtZipCode->SetText(rs.Text(QStringLiteral("ZipCode")));
    rs.Close();
}

// Brings the age into line with the birth date when the two differ. An empty date leaves the age
// alone.
void frmWalkInUpdate::checkAge()
{
    const QVariant birth = dtpBirthDate->Value();
    if (birth.isNull()) return;
    // A plain difference of calendar years by the workstation's clock: a birth in 1990 gives 34
    // throughout 2024, whatever the month.
    const int age = QDate::currentDate().year() - birth.toDateTime().date().year();
    if (static_cast<int>(vb::Val(txtAge->Text())) == age) return;
    MsgBox(QStringLiteral("The patient's age will be updated to %1.").arg(age));
    txtAge->SetText(QString::number(age));
}

// Serves both the Enter key in the zip code box, with its text, and the button, with an empty
// criterion.
void frmWalkInUpdate::zipCodeLookUp(const QString &criterion)
{
    // The code search's address list: the town picked (or the one the typed
    // zip code or town names) fills the zip code and the town; a list closed
    // unpicked leaves both as they were.
    Sollen::clsCodeSearch &codeSearch = lookups::CodeSearchComponent();
    codeSearch.SearchMode = true;
    if (!codeSearch.SearchListing(criterion, 0)) return;
    const Sollen::AddressFound &address = codeSearch.AddressRecord();
    txtZipCode->SetText(address.ResultCode);
    txtAddress3->SetText(address.Town + QStringLiteral(", ") + address.Province);
    if (cmdSave->Visible()) cmdSave->SetFocus();
}

// Collects the fields, stores them with the audit row, then returns to a fresh search.
void frmWalkInUpdate::cmdSave_Click()
{
    // With SetupLoginID on, an administrator must authorize the save, and the audit row below then
    // carries the authorized employee's code instead of the user's own.
    if (Prog.SetupLoginID && !ModFunc::AuthorizeAdministrator()) return;
    assessment::WalkInCorrection c;
    c.hospNum = txtHospNum->Text();
    c.lastName = txtLastname->Text();
    c.firstName = txtFirstName->Text();
    c.middleName = txtMiddleName->Text();
    const QVariant birth = dtpBirthDate->Value();
    // Month first: 5 March 1990 is sent as "03/05/1990".
    if (!birth.isNull()) c.birthDate = birth.toDateTime().toString(QStringLiteral("MM/dd/yyyy"));
    c.age = txtAge->Text();
    // MALE and FEMALE become "M" and "F", the form LoadWalkIn compares with.
    c.sex = cmbSex->Text().left(1);
    c.civilStatus = QString::number(cmbCivil->ListIndex());
    c.address1 = txtAddress1->Text();
    c.address2 = txtAddress2->Text();
    c.zipCode = txtZipCode->Text();
    const QString employee = Prog.SetupLoginID ? Prog.AuthorizedEmployeeCode : common::UserEmployeeCode();
    try {
        // The correction and its audit row together.
        RunAgainWhenRolledBack([&] {
            // This block may run more than once, so it holds database work alone, and the
            // correction is filled in before it: each run starts its own transaction with the same
            // values.
            Transaction save(common::Db());
            common::Run(assessment::sql::UpdateWalkIn(c));
            common::Run(assessment::sql::LogUserUpdate(
                employee, Prog.CurrentSectionForm,
                QStringLiteral("SAVE EDITED WALK-IN DATA; WALKINNUM:") + c.hospNum));
            save.Commit();
        });
    } catch (const DbError &e) {
        // The fields keep what was typed, so the user can try again.
        MsgBox(DbErrorText(e), vbCritical, lookups::AppTitle);
        return;
    }
    common::LogRemark(QStringLiteral("Click Save; "));
    MsgBox(QStringLiteral("Patient's information has been updated."), vbInformation);
    // The hospital number is emptied too, so the edit tab no longer names a patient. The sex and
    // civil status lists keep their choice until the next record sets them.
    for (TextBox *box :
         {txtAddress1.get(), txtAddress2.get(), txtAddress3.get(), txtAge.get(), txtFirstName.get(),
          txtHospNum.get(), txtLastname.get(), txtMiddleName.get(), txtZipCode.get()})
        box->SetText(QString());
    emptyBirthDate();
    ssWalkIn->SetTab(0);
    // Uses the criteria still in the search box, so the list shows the corrected data, and puts
    // the focus back there.
    search();
}

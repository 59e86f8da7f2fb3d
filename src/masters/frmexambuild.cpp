/*
 * Maintains the exam list of the current section and the entry of one exam with its rates, format
 * and supplies. Design builds three tab pages and connects the events last; Form_Load then fills
 * the list and the machines and decides whether New and Edit are usable. Edit goes from the
 * selected list row through ClearEntry to LoadExam, which opens the entry page only once the exam
 * and its rates are loaded, while New starts from the same cleared entry. Queries and the shared
 * radiology search go by Prog.CurrentRevenueID, so a section change must renew both the search's
 * RevenueID and the list. typed_ links a key press in the search box to the text change that
 * follows it.
 */
#include "masters/frmexambuild.h"

#include "masters/statements.h"

#include "common/clsfunction.h"
#include "common/color_scheme.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "lookups/clsloadexam.h"
#include "lookups/lookup_pattern.h"
#include "lookups/radiosearch_component.h"
#include "platform/forms/layout.h"
#include "platform/settings/settings.h"
#include "templates/frmsearchformformats.h"

using namespace platform;
using common::Prog;

namespace {

// Section look-ups of the radiology search.
constexpr int kSectionSearch = 202;

} // namespace

// Maps 0 to txtRateA and so on up to 13 for txtRateN, which lets the layout and clearing loops
// treat the separately named boxes as an array. The index must lie within 0 to 13.
TextBox *frmExamBuild::RateBox(int index)
{
    TextBox *const boxes[] = {txtRateA.get(), txtRateB.get(), txtRateC.get(), txtRateD.get(), txtRateE.get(),
                              txtRateF.get(), txtRateG.get(), txtRateH.get(), txtRateI.get(), txtRateJ.get(),
                              txtRateK.get(), txtRateL.get(), txtRateM.get(), txtRateN.get()};
    return boxes[index];
}

void frmExamBuild::Design()
{
    FixedDialog(*this, QStringLiteral("Examination/Charge Maintenance"), 11400, 8400);
    common::DesignTitleBand(*this, *Shape2, *Label6, QStringLiteral("Examination/Charge Maintenance"), 600);
    // The tabs have to exist before Page() is asked for the widgets that serve as containers in
    // the layout table below.
    tabBuild->SetTabs(3);
    tabBuild->SetTabCaption(0, QStringLiteral("Listings"));
    tabBuild->SetTabCaption(1, QStringLiteral("Add / Edit"));
    tabBuild->SetTabCaption(2, QStringLiteral("Supplies"));
    QWidget *list = tabBuild->Page(0);
    QWidget *entry = tabBuild->Page(1);
    QWidget *supplies = tabBuild->Page(2);
    Place({{tabBuild, nullptr, 120, 1080, 9400, 7100},
           {lblSearch, list, 120, 180, 900, 255, "Search :"},
           {txtSearch, list, 1080, 150, 5000, 315},
           {chkInActive, list, 6300, 150, 2600, 315, "Show Inactive Exams"},
           {grdTable, list, 120, 600, 9000, 5900},
           {lblExamID, entry, 120, 180, 900, 255, "Code:"},
           {txtExamID, entry, 1080, 150, 1500, 315},
           {chkActive, entry, 2800, 150, 1200, 315, "&Active"},
           {chkIsSupply, entry, 4200, 150, 1400, 315, "isSupply"},
           {lblExam, entry, 120, 570, 900, 255, "Name:"},
           {txtExam, entry, 1080, 540, 7000, 315},
           {lblSectionID, entry, 120, 960, 900, 255, "Section:"},
           {txtSectionID, entry, 1080, 930, 1000, 315},
           {cmdSection, entry, 2100, 930, 375, 315, "..."},
           {txtSection, entry, 2520, 930, 3500, 315},
           {lblMachines, entry, 6100, 960, 900, 255, "Machine:"},
           {cmbMachines, entry, 7000, 930, 2100, 315},
           {Frame7, entry, 120, 1350, 9000, 600, "(1)Select Build Type"},
           {Frame6, entry, 120, 2010, 9000, 2100},
           {RFratepercentage, Frame6, 6600, 1650, 800, 315},
           {setRFpercentage, Frame6, 7500, 1620, 1300, 375, "%   Set RF"},
           {chkQuantity, entry, 120, 4230, 1800, 315, "Open Quantity"},
           {fraMaxQty, entry, 2100, 4110, 1800, 660, "Max Quantity"},
           {txtMaxQty, fraMaxQty, 120, 270, 1500, 315},
           {picFormat, entry, 4100, 4200, 5000, 400},
           {lblFormat, picFormat, 0, 30, 800, 255, "Format :"},
           {txtFormatID, picFormat, 850, 0, 1000, 315},
           {cmdFormat, picFormat, 1870, 0, 375, 315, "..."},
           {txtFormat, picFormat, 2280, 0, 2700, 315},
           {txtLocationID, entry, 120, 4900, 600, 315},
           {txtInventoryCode, entry, 800, 4900, 600, 315},
           {cmdSave, entry, 6200, 6000, 1400, 435, "&Save"},
           {cmdCancel, entry, 7700, 6000, 1400, 435, "Ca&ncel Entry"},
           {lblRevenue, supplies, 120, 180, 900, 255, "Revenue :"},
           {txtRevenueID, supplies, 1080, 150, 1000, 315},
           {cmdRevenueID, supplies, 2100, 150, 375, 315, "..."},
           {txtRevenue, supplies, 2520, 150, 4000, 315},
           {fraSupplies, supplies, 120, 600, 9000, 5000, "Add Supplies"},
           {grdSupplies, fraSupplies, 120, 270, 8760, 4600},
           {txtEntry, fraSupplies, 120, 270, 1000, 285},
           {lblFilms, supplies, 120, 5800, 900, 255, "Films :"},
           {txtSupplyID, supplies, 1080, 5770, 1000, 315},
           {txtSupplyDesc, supplies, 2120, 5770, 4000, 315},
           {fraOptions, nullptr, 9640, 1080, 1640, 2000, "Options"},
           {cmdNew, fraOptions, 120, 300, 1400, 435, "&New"},
           {cmdEdit, fraOptions, 120, 800, 1400, 435, "&Edit"},
           {cmdClose, fraOptions, 120, 1300, 1400, 435, "E&xit"}});
    // The order matters: LoadExam turns the stored classification letters A to D into these
    // positions 0 to 3.
    static const char *const kSets[] = {"&Exam", "&ReaderFee", "&HMO-Rate", "H&MO ReaderFee"};
    for (int i = 0; i < 4; ++i) {
        OptionButton *option = optClass(i);
        option->SetContainer(Frame7.get());
        option->Move(120 + i * 2200, 240, 2100, 285);
        option->SetCaption(QString::fromLatin1(kSets[i]));
    }
    // Chosen before wireEvents connects the handlers, so this first choice does not run
    // optClass_Click while the form is still being built.
    optClass(0)->SetValue(true);
    // Four label and box pairs to a row. Index 13, Rate N, gives column 1 and row 3, so its label
    // sits at 2320, 1530 and its box at 3150, 1500.
    for (int i = 0; i < 14; ++i) {
        const int col = i % 4, row = i / 4;
        Label *label = lblRate(i);
        label->SetContainer(Frame6.get());
        label->Move(120 + col * 2200, 270 + row * 420, 800, 255);
        label->SetCaption(QStringLiteral("Rate %1:").arg(QChar(u'A' + i)));
        RateBox(i)->SetContainer(Frame6.get());
        RateBox(i)->Move(950 + col * 2200, 240 + row * 420, 1150, 315);
    }
    // Starts 1020 apart with a width of 960, so the eleventh button begins at 10320 and ends at
    // 11280, just inside the 11400 wide form. They stay hidden until Form_Load shows them for the
    // unified-sections set-up.
    for (int i = 1; i <= 11; ++i) {
        OptionButton *option = optDepartment(i);
        option->Move(120 + (i - 1) * 1020, 720, 960, 315);
        option->SetVisible(false);
    }
    // Element 0 gets no place on the form and stays hidden; the section buttons in use are 1 to
    // 11.
    optDepartment(0)->SetVisible(false);
    chkIsSupply->SetToolTipText(QStringLiteral("Exclusion tagging at for_result_entry list"));
    RFratepercentage->SetText(QStringLiteral("0"));
    // These boxes are filled by the program, from a loaded exam, a search or the "NEW" mark, and
    // can't be typed into.
    for (TextBox *locked : {txtExamID.get(), txtSection.get(), txtFormat.get(), txtRevenue.get(),
                            txtLocationID.get(), txtInventoryCode.get()})
        locked->SetLocked(true);
    txtLocationID->SetVisible(false);
    txtInventoryCode->SetVisible(false);
    // The default film is only carried through to the save.
    for (QWidget *film :
         std::initializer_list<QWidget *>{lblFilms.get(), txtSupplyID.get(), txtSupplyDesc.get()})
        film->setVisible(false);
    // The editor for the supplies grid, hidden until a cell is being edited; its Change handler
    // copies the text into the grid's current cell.
    txtEntry->SetVisible(false);
    // One heading row and no exams yet. Elsewhere a row count below 2 therefore means an empty
    // list.
    grdTable->SetFixedRows(1);
    grdTable->SetFixedCols(1);
    grdTable->SetRows(1);
    grdTable->SetSelectionMode(flexSelectionByRow);
    cmdClose->SetCancel(true);
    wireEvents();
}

void frmExamBuild::wireEvents()
{
    optDepartment.Click = [this](int Index) { optDepartment_Click(Index); };
    optClass.Click = [this](int) { optClass_Click(); };
    optClass.DblClick = [this](int Index) {
        const std::optional<QString> caption = InputBox(QStringLiteral("Caption"));
        optClass(Index)->SetCaption(caption.value_or(QString()));
    };
    RFratepercentage->KeyPress = [this](int &KeyAscii) {
        // Accepts digits and a single decimal point: after "12.5" a second point is dropped. Codes
        // 8, 13 and 127 are Backspace, Enter and Delete, which must pass for the box to stay
        // editable.
        const bool digit = KeyAscii >= '0' && KeyAscii <= '9';
        const bool point = KeyAscii == '.' && !RFratepercentage->Text().contains(QLatin1Char('.'));
        if (!digit && !point && KeyAscii != 8 && KeyAscii != 13 && KeyAscii != 127) KeyAscii = 0;
    };
    setRFpercentage->Click = [this] { loadRFRates(); };
    txtSearch->KeyPress = [this](int &KeyAscii) {
        // Control keys other than Backspace return before typed_ is set, so pressing Enter does
        // not count as typing. Backspace has to count, since it changes the search text too.
        if (KeyAscii < 32 && KeyAscii != 8) return;
        KeyAscii = QChar(KeyAscii).toUpper().unicode();
        typed_ = true;
    };
    txtSearch->Change = [this] {
        // Only a change announced by a key press reloads the list. KeyPress runs before Change, so
        // typed_ is already set when typed text arrives here.
        if (!typed_) return;
        LoadExamList();
        typed_ = false;
    };
    txtSearch->KeyDown = [this](int &KeyCode, int) {
        // Down moves from the search box into the list, unless there are no exams. Row 0 is the
        // heading, hence the lower limit of 1.
        if (KeyCode != vbKeyDown || grdTable->Rows() < 2) return;
        grdTable->SetRow(std::max(grdTable->TopRow(), 1));
        grdTable->SetFocus();
    };
    grdTable->KeyDown = [this](int &KeyCode, int) {
        // Up on the first exam goes back to the search box, the counterpart of Down there.
        if (KeyCode == vbKeyUp && grdTable->Row() <= 1) txtSearch->SetFocus();
        // Enter and double-click reach cmdEdit_Click without the button, so each must test its
        // Enabled state; otherwise a read-only workstation could still open an exam for editing.
        if (KeyCode == vbKeyReturn && cmdEdit->Enabled()) cmdEdit_Click();
    };
    grdTable->DblClick = [this] {
        if (cmdEdit->Enabled()) cmdEdit_Click();
    };
    cmdNew->Click = [this] { cmdNew_Click(); };
    cmdEdit->Click = [this] { cmdEdit_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
    cmdSave->Click = [this] { cmdSave_Click(); };
    cmdClose->Click = [this] {
        common::LogRemark(QStringLiteral("Exit Exam Build Form; "));
        Unload();
    };
    // Either way the maximum goes back to 1, so code that shows a stored maximum must set the
    // check box first and the text afterwards.
    chkQuantity->Click = [this] {
        txtMaxQty->SetEnabled(chkQuantity->Value() == vbChecked);
        txtMaxQty->SetText(QStringLiteral("1"));
    };
    txtSectionID->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii != vbKeyReturn) return;
        KeyAscii = 0;
        SearchSection();
    };
    cmdSection->Click = [this] { SearchSection(); };
    txtFormatID->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii != vbKeyReturn) return;
        KeyAscii = 0;
        PickFormat();
    };
    cmdFormat->Click = [this] { PickFormat(); };
    tabBuild->Click = [this] {
        // The editor belongs to the supplies page, so it is hidden when another page comes up.
        if (tabBuild->Tab() != 2) txtEntry->SetVisible(false);
    };
    txtRevenueID->GotFocus = [this] { RevenueBoxBehaviour(); };
    cmdRevenueID->Click = [this] {
        // A revenue code already in the box is left alone; the button acts only while the box is
        // empty.
        if (txtRevenueID->Text().isEmpty()) RevenueBoxBehaviour();
    };
    txtRevenueID->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii != vbKeyReturn) return;
        KeyAscii = 0;
        ValidateRevenueCode(txtRevenueID->Text());
    };
    grdSupplies->Click = [this] { EnterSupplyCell(); };
    txtEntry->Change = [this] {
        // The grid follows each change at once, at whatever cell is current. Code that moves the
        // editor must therefore set the grid's row and column before it loads the new cell's text,
        // or that text lands in the old cell.
        grdSupplies->SetTextMatrix(grdSupplies->Row(), grdSupplies->Col(), txtEntry->Text());
    };
    txtEntry->KeyPress = [this](int &KeyAscii) {
        const int col = grdSupplies->Col();
        // Enter finishes the cell through AcceptSupplyCell and is swallowed, so it never reaches
        // the text.
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            AcceptSupplyCell();
            return;
        }
        // Space and control keys such as Backspace pass untouched. Beyond those, columns 1 and 2
        // are upper-cased and column 4 takes only digits, point and plus.
        if (KeyAscii <= 32) return;
        if (col == 1 || col == 2) KeyAscii = QChar(KeyAscii).toUpper().unicode();
        if (col == 4 && !QStringLiteral("1234567890.+").contains(QChar(KeyAscii))) KeyAscii = 0;
    };
}

void frmExamBuild::Form_Load()
{
    if (const auto scheme = common::ApplyColorScheme({this, Shape2, Label6}))
        for (int i = 1; i <= 11; ++i)
            optDepartment(i)->SetBackColor(scheme->band);
    if (Prog.SetupUnifiedSections) common::ShowSectionButtons(optDepartment, 1, 11);
    LoadExamList();
    typed_ = false;
    tabBuild->SetTab(0);
    tabBuild->SetTabEnabled(1, true);
    // The supplies page opens only with an entry in progress: New and a completed LoadExam enable
    // it, ClearEntry disables it again.
    tabBuild->SetTabEnabled(2, false);
    common::LogRemark(QStringLiteral("Open Exam Build Form; "));
    chkQuantity->SetValue(0);
    txtMaxQty->SetText(QString());
    txtMaxQty->SetEnabled(false);
    picFormat->SetVisible(Prog.SetupMultipleFormat);
    txtLocationID->SetText(QString());
    txtInventoryCode->SetText(QString());
    InitSuppliesGrid();
    // The price list is read-only on a workstation whose switch is not on.
    const bool editable = GetSetting(QStringLiteral("KESTRARADIOLOGY"), QStringLiteral("UPDATEPROCPRICE"),
                                     QStringLiteral("ISENABLED"), QStringLiteral("0")) != QLatin1String("0");
    // A missing setting reads as "0" and leaves both buttons off; any other value than "0" turns
    // them on.
    cmdNew->SetEnabled(editable);
    cmdEdit->SetEnabled(editable);
    cmbMachines->Clear();
    // The blank first item lets an exam be left without a machine.
    cmbMachines->AddItem(QString());
    Recordset machines = common::Open(masters::sql::BuildMachines());
    // Each item joins ID and name with a hyphen, so ID 3 named CT would show as "3-CT". A
    // recordset that did not open leaves just the blank item.
    for (; machines.IsOpen() && !machines.Eof(); machines.MoveNext())
        cmbMachines->AddItem(machines.Text(QStringLiteral("MachineID")) + QLatin1Char('-') +
                             machines.Text(QStringLiteral("MachineName")));
    // The search object is shared across the program, so it must be told this section before
    // SearchSection uses it.
    Dunmer::ProgramRadioSearch().RevenueID = Prog.CurrentRevenueID;
}

void frmExamBuild::Form_Unload(int &)
{
    common::LogRemark(QStringLiteral("Exit Exam Build Form; "));
}

void frmExamBuild::optDepartment_Click(int Index)
{
    // The section has to be selected first: the set-up, the shared search and the list query after
    // it all go by Prog.CurrentRevenueID.
    StoredProcs::SelectSection(optDepartment(Index)->Tag);
    StoredProcs::LoadSectionSetup(Prog.CurrentRevenueID);
    Dunmer::ProgramRadioSearch().RevenueID = Prog.CurrentRevenueID;
    tabBuild->SetTab(0);
    LoadExamList();
}

void frmExamBuild::LoadExamList()
{
    // The box swaps the lists instead of widening them: ticked shows inactive exams alone,
    // unticked active ones alone.
    const QString status = chkInActive->Value() == vbChecked ? QStringLiteral("I") : QStringLiteral("A");
    try {
        // The query runs before the grid is touched, so a database error leaves the previous list
        // on screen under the message.
        Recordset rs =
            common::Open(masters::sql::ViewExams(Prog.CurrentRevenueID, status, txtSearch->Text()));
        // Cuts the grid down to its heading, so that no old exams remain if the recordset did not
        // open.
        grdTable->SetRows(1);
        if (rs.IsOpen()) grdTable->SetDataSource(rs);
        SetGridColumns(*grdTable, {{nullptr, 200},
                                   {nullptr, 1000},
                                   {nullptr, 5500},
                                   {nullptr, 1000},
                                   {nullptr, 1000},
                                   {nullptr, 1000},
                                   {nullptr, 1000},
                                   {nullptr, 1000},
                                   {nullptr, 1000}});
    } catch (const DbError &e) {
        MsgBox(DbErrorText(e), vbCritical, lookups::AppTitle);
    }
}

void frmExamBuild::cmdNew_Click()
{
    // Must come before the supplies page is enabled below, because ClearEntry disables it.
    ClearEntry();
    common::LogRemark(QStringLiteral("Click Add; "));
    // A new exam has no stored rates to fetch, so a failed load of an earlier exam must not count
    // against it.
    ratesLoaded_ = true;
    tabBuild->SetTabEnabled(2, true);
    tabBuild->SetTab(1);
    // Stands in the code box until the exam has a code of its own. As the box is then not empty,
    // Cancel asks before dropping the entry.
    txtExamID->SetText(QStringLiteral("NEW"));
    txtExam->SetFocus();
}

void frmExamBuild::cmdEdit_Click()
{
    if (grdTable->Rows() < 2) return;
    common::LogRemark(QStringLiteral("Click Edit; "));
    // Column 1 holds the exam code. With the heading as current row, the first exam is taken.
    const int row = std::max(grdTable->Row(), 1);
    const QString code = grdTable->TextMatrix(row, 1);
    // LoadExam fills the format and film boxes only when it finds a detail record, so without this
    // they would still show the previous exam's values.
    ClearEntry();
    LoadExam(code);
}

void frmExamBuild::cmdCancel_Click()
{
    common::LogRemark(QStringLiteral("Click Cancel; "));
    // An empty code box means no entry is open, so there is nothing to ask about. Answering No
    // keeps the entry and the page as they are.
    if (!txtExamID->Text().isEmpty() &&
        MsgBox(QStringLiteral("Current entry will not be saved! Do you want to continue?"),
               vbYesNo + vbQuestion, lookups::AppTitle) == vbNo)
        return;
    ClearEntry();
    tabBuild->SetTab(0);
    LoadExamList();
}

void frmExamBuild::ClearEntry()
{
    for (TextBox *box : {txtExamID.get(), txtExam.get(), txtSectionID.get(), txtSection.get(),
                         txtFormatID.get(), txtFormat.get(), txtSupplyID.get(), txtSupplyDesc.get(),
                         txtRevenueID.get(), txtRevenue.get(), txtLocationID.get(), txtInventoryCode.get()})
        box->SetText(QString());
    for (int i = 0; i < 14; ++i)
        RateBox(i)->SetText(QString());
    chkActive->SetValue(vbChecked);
    txtEntry->SetVisible(false);
    // Clear wipes the headings along with the cells, which is why InitSuppliesGrid has to run
    // again after it.
    grdSupplies->Clear();
    grdSupplies->SetRows(2);
    InitSuppliesGrid();
    tabBuild->SetTabEnabled(2, false);
}

void frmExamBuild::LoadExam(const QString &ExamCode)
{
    clsLoadExam exam;
    exam.RevenueID = Prog.CurrentRevenueID;
    exam.LoadExam(ExamCode);
    // The code came from the list, so a miss suggests the list is out of date; it is read again
    // and the entry stays cleared.
    if (!exam.Found) {
        MsgBox(QStringLiteral("Sorry, the exam you entered cannot be found."), vbExclamation,
               lookups::AppTitle);
        LoadExamList();
        return;
    }
    txtExamID->SetText(exam.ExamID);
    txtExam->SetText(exam.Exam);
    txtSectionID->SetText(exam.SectionID);
    txtSection->SetText(exam.Section);
    // Without its rates the exam is not opened: the supplies page stays disabled and the form does
    // not switch to the entry page.
    if (!loadRates()) return;
    chkActive->SetValue(exam.Status == QLatin1String("A") ? vbChecked : vbUnchecked);
    // Classification "B" gives 1 and so selects the second build type. The length test is needed
    // because indexOf also finds an empty text, at 0, and a run such as "BC", at 1.
    const int set = QStringLiteral("ABCD").indexOf(exam.Classification);
    if (exam.Classification.size() == 1 && set >= 0) {
        // Selecting an option that is already on brings no click, so the handler is called
        // directly; in the other case the change of option sets it off.
        if (optClass(set)->Value())
            optClass_Click(); // the set of the loaded exam
        else
            optClass(set)->SetValue(true);
    }
    LoadSupplies();
    // Defaults for an exam without a detail record: closed quantity with a maximum of 1. The
    // record below overrides them.
    chkQuantity->SetValue(vbUnchecked);
    txtMaxQty->SetText(QStringLiteral("1"));
    txtMaxQty->SetEnabled(false);
    Recordset sub =
        common::Open(masters::sql::ExamSub(Prog.CurrentSectionForm, Prog.CurrentRevenueID, ExamCode));
    if (sub.IsOpen() && !sub.Eof()) {
        const bool open = sub.Text(QStringLiteral("OpenQuantity")) == QLatin1String("1");
        chkQuantity->SetValue(open ? vbChecked : vbUnchecked);
        txtMaxQty->SetEnabled(open);
        // Comes after the check box, whose click handler would otherwise put 1 over the stored
        // maximum.
        if (open) txtMaxQty->SetText(sub.Text(QStringLiteral("MaxQuantity")));
        txtFormatID->SetText(sub.Text(QStringLiteral("FORMTYPE")));
        txtFormat->SetText(sub.Text(QStringLiteral("FormDescription")));
        // The stored flag, so that a save keeps what the exam has.
        chkIsSupply->SetValue(sub.Text(QStringLiteral("isSupply")) == QLatin1String("1") ? vbChecked
                                                                                         : vbUnchecked);
        // The film is read only where the set-up uses films, and its description is left out when
        // films are kept on stock cards.
        if (Prog.SetupFilm) {
            txtSupplyID->SetText(sub.Text(QStringLiteral("FilmCode")));
            if (!Prog.SetupFilmStockCard) txtSupplyDesc->SetText(sub.Text(QStringLiteral("FilmDesc")));
        }
    }
    tabBuild->SetTabEnabled(1, true);
    tabBuild->SetTabEnabled(2, true);
    tabBuild->SetTab(1);
    txtExam->SetFocus();
}

void frmExamBuild::SearchSection()
{
    Dunmer::clsRadioSearch &search = Dunmer::ProgramRadioSearch();
    // A search that finds nothing or is given up leaves the section boxes as they were.
    if (!search.SearchListing(txtSectionID->Text(), kSectionSearch, true)) return;
    txtSectionID->SetText(search.Section().FoundSectionID);
    txtSection->SetText(search.Section().SectionName);
}

void frmExamBuild::PickFormat()
{
    // The list window takes the current format in and hands the choice back through the same
    // fields. Show returns once the modal window has closed, so whatever they hold then goes into
    // the boxes.
    frmSearchFormFormats &list = frmSearchFormFormats::Default();
    list.Criteria = QStringLiteral("FORMATS");
    list.FormatID = txtFormatID->Text();
    list.FormatName = txtFormat->Text();
    list.Show(vbModal);
    txtFormatID->SetText(list.FormatID);
    txtFormat->SetText(list.FormatName);
}

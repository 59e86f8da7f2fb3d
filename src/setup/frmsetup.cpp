/*
 * Shows, checks and stores the set-up of the chosen section, and keeps this workstation's own
 * options beside it. Picking a section switches Prog to it and refills the boxes from its stored
 * row; saving goes the other way, from the boxes through checks into a copy of the program's
 * values and one save record, and Prog takes the copy once the row is stored. The workstation's
 * options skip that path: they are written to the local settings as they are clicked or on Enter.
 * The numbered settings list and the background picture have their own save steps, and both need
 * something picked first.
 */
#include "setup/frmsetup.h"

#include "setup/services.h"
#include "setup/setup_section.h"
#include "setup/setup_station.h"
#include "setup/statements.h"

#include "common/color_scheme.h"
#include "common/keyfilters.h"
#include "common/messages.h"
#include "common/rights.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/server_time.h"
#include "common/session.h"
#include "common/state.h"
#include "common/textconv.h"
#include "platform/database/database.h"
#include "platform/forms/keys.h"
#include "platform/settings/settings.h"

#include <QFileInfo>

using namespace platform;
using common::Prog;

namespace {
const QString SetupRateKeys = QStringLiteral("1234567890.");
const QString SetupOperatorKeys = QStringLiteral("+-/*");
QString setupFlagText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}
} // namespace

// Finds a check box by name. The first call walks the window's controls and keeps the result in
// boxes_, so later calls are plain lookups. A box with a negative index is filed under its bare
// name, a member of a control array as "name(3)". An unknown name gives nullptr, which callers
// must test for, since the names come from tables kept elsewhere.
CheckBox *frmSetup::box(const char *name)
{
    if (boxes_.empty())
        for (ControlEvents *c : Controls())
            if (auto *b = dynamic_cast<CheckBox *>(c))
                boxes_[c->Index() < 0 ? c->Name() : QStringLiteral("%1(%2)").arg(c->Name()).arg(c->Index())] =
                    b;
    const auto it = boxes_.find(QString::fromLatin1(name));
    return it == boxes_.end() ? nullptr : it->second;
}

// Gives the boxes the handlers that keep dependent options consistent while the user edits, and
// those that write local options. Setting a box from code counts as a click, so these handlers
// also run while FillSetupWindow fills the window, and any handler that changes another box must
// come to rest.
void frmSetup::wireDependencies()
{
    chkByDepartment->Click = [this] {
        if (chkByDepartment->Value() == 1) {
            fraByDepartment->SetEnabled(true);
            chkUnifiedSection->SetValue(0);
        } else {
            fraByDepartment->SetEnabled(false);
        }
    };
    // Excludes chkByDepartment from the other side. There is no endless exchange: ticking this box
    // clears chkByDepartment, whose handler then takes its unticked branch and leaves this box
    // alone.
    chkUnifiedSection->Click = [this] {
        if (chkUnifiedSection->Value() != 1) return;
        chkByDepartment->SetValue(0);
        fraByDepartment->SetEnabled(false);
    };
    // At most one result format and one way of verifying.
    const std::pair<CheckBox *, std::vector<CheckBox *>> exclusive[] = {
        {chkFormatted, {chkNarrative, chkSelectFormat}},
        {chkNarrative, {chkFormatted, chkSelectFormat}},
        {chkSelectFormat, {chkFormatted, chkNarrative}},
        {chkPassword, {chkThumbPrint}},
        {chkThumbPrint, {chkPassword}},
    };
    for (const auto &[ticked, others] : exclusive) {
        // The handler keeps its own copies, because `exclusive` is gone when this method returns
        // and a reference into it would dangle.
        CheckBox *self = ticked;
        std::vector<CheckBox *> rest = others;
        self->Click = [self, rest] {
            // Clearing a box runs its handler too, and this test ends the chain. Ticking
            // chkNarrative sets chkFormatted to 0; the handler of chkFormatted sees 0 and returns.
            // Unticking a box therefore leaves the others as they are, and having none ticked is
            // allowed.
            if (self->Value() != 1) return;
            for (CheckBox *other : rest)
                other->SetValue(0);
        };
    }
    // The stock card option depends on film, so unticking film clears it as well as disabling it;
    // otherwise a tick would remain that the user could not remove.
    chkFilm->Click = [this] {
        const bool on = chkFilm->Value() == 1;
        chkFilmStockCard->SetEnabled(on);
        if (!on) chkFilmStockCard->SetValue(0);
    };
    chkBGImage->Click = [this] { cmdAddPicture->SetEnabled(chkBGImage->Value() == 1); };

    // These filters work on key presses; text put in by showSectionRow does not pass through them.
    // SaveSectionSetup therefore checks the numbers again, the rates through BadRateBox and the
    // file number through BadCounterBox.
    for (TextBox *rate :
         {txtMarkupRate.get(), txtMrkupRate.get(), txtERPatient.get(), txtHoliday.get(), txtBRegHrsRate.get(),
          txtMarkUpLimit.get(), txtCompanyMarkup.get(), txtFileNo.get()})
        rate->KeyPress = [](int &KeyAscii) { KeyAscii = ModFunc::AllowKey(KeyAscii, SetupRateKeys, true); };
    for (TextBox *op : {txtStatOperator.get(), txtOperator.get(), txtEROperator.get(),
                        txtHolidayOperator.get(), txtBRegHrsOperator.get(), txtMarkUpLimitOperator.get()})
        op->KeyPress = [](int &KeyAscii) { KeyAscii = ModFunc::AllowKey(KeyAscii, SetupOperatorKeys, true); };

    // The local options write their keys as they are clicked. A key the
    // settings file does not take is told, and its box goes back to what
    // is stored: a box left ticked would show an option the next start
    // does not have.
    for (const setup::RegistryOption &option : setup::RegistryOptions()) {
        CheckBox *b = box(option.box);
        if (!b || !option.ticked) continue;
        // The handler keeps the option's address, so the list behind RegistryOptions must outlive
        // this window.
        const setup::RegistryOption *o = &option;
        b->Click = [this, b, o] {
            // Putting the box back counts as another click. Without this flag the handler would
            // try the failed write again, tell the user again and flip the box once more. With it,
            // a tick whose write fails goes from 1 to 0 and the inner call returns at once.
            if (undoingOption_) return;
            if (keptLocally([&] { setup::WriteOption(*o, b->Value()); })) return;
            undoingOption_ = true;
            b->SetValue(b->Value() == 1 ? 0 : 1);
            undoingOption_ = false;
        };
    }
    // The number of copies is written on Enter, and SaveSectionSetup does not write it. Text that
    // is not numeric is refused with a message and the stored count stays.
    txtPrintCopies->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii != vbKeyReturn) return;
        const QString copies = txtPrintCopies->Text().trimmed();
        if (!common::IsNumericText(copies)) {
            MsgBox(QStringLiteral("Invalid Entry."), vbInformation, common::ProgramTitle);
            return;
        }
        keptLocally([&] {
            SaveSetting(setup::OptionsApplication, QStringLiteral("RESULTENTRY"),
                        QStringLiteral("RESULTPRINTCOPIES"), copies);
        });
    };
    txtTotalLineBreaks->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii != vbKeyReturn) return;
        keptLocally([&] {
            SaveSetting(setup::OptionsApplication, QStringLiteral("RESULTENTRY"),
                        QStringLiteral("TOTALLINEBREAKSPERPAGE"), txtTotalLineBreaks->Text().trimmed());
        });
    };
    chkAddRevenue->Click = [] { setup::Services().showSectionMaster(); };
}

// Starts the window with the current section's values but with the tabs and the save controls
// hidden; optDepartment_Click brings them back once a section is picked. The picture path is
// emptied so that a file chosen in an earlier showing is not stored by mistake.
void frmSetup::Form_Load()
{
    picturePath_.clear();
    common::ApplyColorScheme({this, nullptr, nullptr});
    SSTab1->SetVisible(false);
    Command1->SetVisible(false);
    imgSave->SetVisible(false);
    lblAutoSave->SetVisible(false);
    FillSetupWindow();
    loadFeatureGrid();
}

// Refills the window for the section Prog now points to. It runs on loading and again at each
// section pick, so whatever is added here must bear being repeated; the default-department notice,
// for one, can appear again on a pick.
void frmSetup::FillSetupWindow()
{
    pctPreview->Move(60, 1470);
    common::ShowSectionButtons(optDepartment, 1, 12, {true, false});
    if (Prog.SectionNames(1).endsWith(QLatin1String("[Default Department]")))
        MsgBox(
            QStringLiteral("There is no department added to your account.\r\nPlease Contact IT Department to "
                           "add department.[UserManager]\r\n\r\nDefault department activated."),
            vbInformation, common::ProgramTitle);
    // The codes must fill the slots from 1 without a gap, because the first empty one ends the
    // loop. With codes in slots 1 to 3, buttons 4 to 11 are not touched.
    for (int j = 1; j <= 11; ++j) {
        const QString code = Prog.SectionRevenueIDs(j);
        if (code.isEmpty()) break;
        optByDepartment(j)->SetCaption(code);
        optByDepartment(j)->Tag = code;
        optByDepartment(j)->SetVisible(true);
    }
    SSTab1->SetTab(0);
    showSectionRow();
    // Comes after showSectionRow so that it goes by any value the row has given
    // chkAddNurseRequests.
    ChkSchedPerExam->SetEnabled(chkAddNurseRequests->Value() != 1);
    showLocalOptions();
}

// Puts the section's stored row into the boxes. Without a row it sets starting choices and returns
// early, taking the file numbers and the edit count from Prog. With a row it first copies those
// four values into Prog and then shows them from there, so the boxes and Prog agree.
void frmSetup::showSectionRow()
{
    Recordset rs = common::Open(setup::sql::SectionSetupRow(Prog.CurrentRevenueID));
    if (!rs.IsOpen() || rs.Eof()) {
        // A save writes these starting choices as cash basis 2, company code 3 (rbtnRateH) and
        // file numbering 0 (optAll).
        rbtnOPDRate->SetValue(true);
        txtMarkupRate->SetText(QStringLiteral("0"));
        rbtnRateH->SetValue(true);
        optAll->SetValue(true);
        chkEnablePACS->SetValue(0);
        txtFileNo->SetText(QString());
        // A section without a row starts without mark-ups: a rate box left
        // empty is no number, which the save refuses.
        txtCompanyMarkup->SetText(QStringLiteral("0"));
        for (TextBox *rate : {txtMrkupRate.get(), txtBRegHrsRate.get(), txtMarkUpLimit.get(),
                              txtHoliday.get(), txtERPatient.get()})
            if (rate->Text().isEmpty()) rate->SetText(QStringLiteral("0"));
        txtPrefix->SetText(QString());
        txtHMOFileNum->SetText(Prog.SetupHMOFileNum);
        txtCashFileNum->SetText(Prog.SetupCashFileNum);
        txtMerovinFileNum->SetText(Prog.SetupMerovinFileNum);
        txtResultEdit->SetText(QString::number(Prog.SetupResultEdit));
        return;
    }
    auto text = [&](const char *column) { return rs.Text(QLatin1String(column)); };
    const std::pair<TextBox *, const char *> texts[] = {
        {txtMarkupRate, "Markup"},
        {txtMrkupRate, "PMarkUp"},
        {txtOperator, "Operator"},
        {txtMarkUpLimit, "HighestMarkUpLimit"},
        {txtMarkUpLimitOperator, "HMarkUpLimitOperator"},
        {txtBRegHrsRate, "BeyondRegHrsMarkUp"},
        {txtBRegHrsOperator, "BeyondRegHrsMarkUpOperator"},
        {txtStatOperator, "MarkUpOperator"},
        {txtERPatient, "ERPatientMarkUp"},
        {txtEROperator, "ERPatientOperator"},
        {txtHoliday, "HolidayMarkUp"},
        {txtHolidayOperator, "HolidayOperator"},
    };
    for (const auto &[b, column] : texts)
        b->SetText(text(column));
    // An empty time, or one that is no time, shows the server's clock.
    const QDateTime now = StoredProcs::GetServerDate();
    // Both boxes share the one reading of the server's clock, so two empty times show the same
    // moment.
    dtRegFrom->SetValue(setup::StoredTimeValue(text("BeyondRegHrsFrom"), now));
    dtRegTo->SetValue(setup::StoredTimeValue(text("BeyondRegHrsTo"), now));
    for (const setup::FlagColumn &f : setup::SectionFlagColumns()) {
        if (f.position == 9) continue; // PACS is set with the choice groups
        // Each column brings its own test for what counts as ticked, so a flag must not be
        // compared with "1" here. A name that finds no box is passed over.
        if (CheckBox *b = box(f.box))
            b->SetValue(setup::FlagTicked(f.test, rs, QLatin1String(f.column)) ? 1 : 0);
    }
    // Any value but "1", an empty one included, selects Draft, which a save then writes as "2".
    if (text("CancelRequestByStatus") == QLatin1String("1"))
        optCancelStatusPending->SetValue(true);
    else
        optCancelStatusDraft->SetValue(true);
    // Any text but the first provider's selects optSiemens, so a row with an empty provider is
    // stored as "URL" at the next save.
    if (text("PACSProvider") == QLatin1String("KESTRA"))
        optKestra->SetValue(true);
    else
        optSiemens->SetValue(true);
    Prog.SetupHMOFileNum = text("HMOFileNum");
    Prog.SetupCashFileNum = text("CashFileNum");
    Prog.SetupMerovinFileNum = text("MerovinFileNum");
    // A count that is no whole number reads 0, as an empty one does.
    Prog.SetupResultEdit = setup::ResultEditCount(text("ResultEdit")).value_or(0);

    // These codes must stay the ones SaveSectionSetup puts into v[3].
    const QString cashBasis = text("CashBasis");
    if (cashBasis == QLatin1String("1"))
        rbtnCashRate->SetValue(true);
    else if (cashBasis == QLatin1String("2"))
        rbtnOPDRate->SetValue(true);
    else if (cashBasis == QLatin1String("3"))
        rbtnSocRate->SetValue(true);
    // The codes pair with the `companies` table in SaveSectionSetup. Code 3 has no branch of its
    // own: it reaches rbtnRateH through the last else, together with empty and unknown values.
    const QString company = text("company");
    if (company == QLatin1String("1"))
        rbtnCompanyEnabled->SetValue(true);
    else if (company == QLatin1String("2"))
        rbtnCompanyDisabled->SetValue(true);
    else if (company == QLatin1String("4"))
        rbtnSocialized->SetValue(true);
    else if (company == QLatin1String("5"))
        optHmoRates->SetValue(true);
    else
        rbtnRateH->SetValue(true);
    if (setup::FileNumbersPerSection(rs))
        optPerSection->SetValue(true);
    else
        optAll->SetValue(true);
    chkEnablePACS->SetValue(text("Pacs") == QLatin1String("1") ? 1 : 0);
    txtFileNo->SetText(text("FileNumber"));
    txtCompanyMarkup->SetText(text("CompanyMarkUp"));
    txtPrefix->SetText(text("FileNoPrefix"));
    txtHMOFileNum->SetText(Prog.SetupHMOFileNum);
    txtCashFileNum->SetText(Prog.SetupCashFileNum);
    txtMerovinFileNum->SetText(Prog.SetupMerovinFileNum);
    txtResultEdit->SetText(QString::number(Prog.SetupResultEdit));
}

// Shows what belongs to this workstation: the access registered under the Windows user name, then
// the options from the local settings. When no access is registered, its three boxes stay as they
// are.
void frmSetup::showLocalOptions()
{
    if (const auto access = setup::ReadStationAccess(Prog.WindowsUserName)) {
        chkResultEntry->SetValue(access->resultEntry ? 1 : 0);
        chkCharging->SetValue(access->charging ? 1 : 0);
        chkPrevResults->SetValue(access->prevResults ? 1 : 0);
    }
    // Setting a box counts as its click: a ticked option is written again.
    const auto &options = setup::RegistryOptions();
    // Options are taken by their place in the list, with no range check: it must hold at least
    // ten, and reordering it changes which boxes are filled before and after the two text boxes.
    auto show = [&](int i) {
        if (CheckBox *b = box(options[i].box)) b->SetValue(setup::ShownValue(options[i]));
    };
    for (int i = 0; i <= 4; ++i)
        show(i);
    txtTotalLineBreaks->SetText(GetSetting(setup::OptionsApplication, QStringLiteral("RESULTENTRY"),
                                           QStringLiteral("TOTALLINEBREAKSPERPAGE"), QStringLiteral("43")));
    show(5);
    show(6);
    // With no stored count the box keeps the text it already has, unlike the line breaks above,
    // which fall back to 43.
    txtPrintCopies->SetText(GetSetting(setup::OptionsApplication, QStringLiteral("RESULTENTRY"),
                                       QStringLiteral("RESULTPRINTCOPIES"), txtPrintCopies->Text()));
    for (int i = 7; i <= 9; ++i)
        show(i);
}

// Reloads the numbered settings and forgets the picked one, since its row may have moved or
// changed. A further save then needs a new click in the list.
void frmSetup::loadFeatureGrid()
{
    pickedSetting_.clear();
    Recordset rs = common::Open(setup::sql::NumberedSettings());
    grdFeatures->SetDataSource(rs);
    const double widths[] = {900, 4000, 7800};
    // Stops at the grid's own column count, so a result with fewer than three columns is not
    // addressed beyond its end.
    for (int c = 0; c < 3 && c < grdFeatures->Cols(); ++c)
        grdFeatures->SetColWidth(c, widths[c]);
    rs.Close();
}

// The order counts: the section is switched first, then its set-up is loaded under
// Prog.CurrentRevenueID, and FillSetupWindow shows the outcome. The tabs and save controls appear
// last, when the boxes already belong to the picked section.
void frmSetup::optDepartment_Click(int Index)
{
    StoredProcs::SelectSection(optDepartment(Index)->Tag);
    StoredProcs::LoadSectionSetup(Prog.CurrentRevenueID);
    FillSetupWindow();
    SSTab1->SetVisible(true);
    imgSave->SetVisible(true);
    lblAutoSave->SetVisible(true);
    Command1->SetVisible(true);
}

// Works in stages: check the boxes, ask for the administrator, build the new values, store them,
// then adopt them. Leaving at any stage before the last keeps the set-up values in Prog as they
// were. The workstation's department is a separate local write afterwards, so it can fail although
// the section's row is stored.
void frmSetup::SaveSectionSetup()
{
    // Refused before anything is asked or written.
    const auto resultEdit = setup::ResultEditCount(txtResultEdit->Text());
    if (!resultEdit) {
        MsgBox(QStringLiteral("The No. of Result Edits must be a whole number from -32768 to 32767; nothing "
                              "was saved."),
               vbExclamation, common::ProgramTitle);
        return;
    }
    // BadRateBox returns the message to show, or nothing when the rates pass; the labels tell the
    // user which box is meant.
    if (const auto bad =
            setup::BadRateBox({{QStringLiteral("STAT mark-up rate"), txtMarkupRate->Text()},
                               {QStringLiteral("portable mark-up rate"), txtMrkupRate->Text()},
                               {QStringLiteral("beyond regular hours mark-up rate"), txtBRegHrsRate->Text()},
                               {QStringLiteral("mark-up limit rate"), txtMarkUpLimit->Text()},
                               {QStringLiteral("holiday mark-up rate"), txtHoliday->Text()},
                               {QStringLiteral("ER mark-up rate"), txtERPatient->Text()},
                               {QStringLiteral("company mark-up"), txtCompanyMarkup->Text()}})) {
        MsgBox(*bad, vbExclamation, common::ProgramTitle);
        return;
    }
    // The film-folder numbering counts on from this number.
    if (const auto bad = setup::BadCounterBox(QStringLiteral("file number"), txtFileNo->Text())) {
        MsgBox(*bad, vbExclamation, common::ProgramTitle);
        return;
    }
    // Goes by the value in force in Prog, not by the boxes, so a save that would clear
    // SetupLoginID must still be authorised.
    if (Prog.SetupLoginID && !ModFunc::AuthorizeAdministrator()) return;

    // The program's values as the boxes give them; they become the
    // program's once the row is stored.
    common::SectionSetupState next = Prog;
    setup::SectionSave save;
    // One pass fills both targets: the program variable, where the column has one, and the
    // numbered save value, where its position is not 0. A missing box counts as off. Position 9,
    // which showSectionRow leaves out of its loop, is not left out here.
    for (const setup::FlagColumn &f : setup::SectionFlagColumns()) {
        CheckBox *b = box(f.box);
        const bool on = b && b->Value() == 1;
        if (f.variable) next.*(f.variable) = on;
        if (f.position) save.values[f.position] = setupFlagText(on);
    }
    next.SetupHMOFileNum = txtHMOFileNum->Text();
    next.SetupCashFileNum = txtCashFileNum->Text();
    next.SetupMerovinFileNum = txtMerovinFileNum->Text();
    next.SetupResultEdit = *resultEdit;
    // With neither option chosen, `next` keeps the value it was copied with.
    if (optCancelStatusPending->Value())
        next.SetupCancelRequestByStatus = QStringLiteral("1");
    else if (optCancelStatusDraft->Value())
        next.SetupCancelRequestByStatus = QStringLiteral("2");

    // The indexes are the same positions the flag columns use. The flags are already in place, so
    // a flag column given a position assigned below would be overwritten.
    auto &v = save.values;
    v[2] = Prog.CurrentRevenueID;
    v[3] = rbtnCashRate->Value()  ? QStringLiteral("1")
           : rbtnSocRate->Value() ? QStringLiteral("3")
                                  : QStringLiteral("2");
    v[4] = QString();
    // Uses the new login setting, not the one in force, to decide the employee; the same value
    // goes into save.employee.
    v[5] = setup::SavingEmployee(next.SetupLoginID);
    v[6] = txtMarkupRate->Text();
    v[7] = txtMrkupRate->Text();
    v[8] = txtOperator->Text();
    const std::pair<OptionButton *, const char *> companies[] = {{rbtnCompanyEnabled, "1"},
                                                                 {rbtnCompanyDisabled, "2"},
                                                                 {rbtnRateH, "3"},
                                                                 {rbtnSocialized, "4"},
                                                                 {optHmoRates, "5"}};
    // "2" stands when no option is chosen, the same code as rbtnCompanyDisabled. The loop does not
    // stop at a match, so the last chosen option in the table decides.
    v[10] = QStringLiteral("2");
    for (const auto &[option, code] : companies)
        if (option->Value()) v[10] = QString::fromLatin1(code);
    v[11] = txtCompanyMarkup->Text();
    v[12] = optPerSection->Value() ? QStringLiteral("1") : optAll->Value() ? QStringLiteral("0") : QString();
    v[13] = txtFileNo->Text();
    v[14] = txtPrefix->Text();
    v[18] = txtMarkUpLimit->Text();
    v[19] = txtMarkUpLimitOperator->Text();
    v[20] = txtBRegHrsRate->Text();
    v[21] = txtBRegHrsOperator->Text();
    v[22] = setup::TimeText(dtRegFrom->DateTime());
    v[23] = setup::TimeText(dtRegTo->DateTime());
    v[24] = txtStatOperator->Text();
    v[25] = txtERPatient->Text();
    v[26] = txtEROperator->Text();
    v[27] = txtHoliday->Text();
    v[28] = txtHolidayOperator->Text();
    v[59] = next.SetupHMOFileNum;
    v[60] = next.SetupCashFileNum;
    v[63] = next.SetupMerovinFileNum;
    v[66] = QString::number(next.SetupResultEdit);
    v[76] = next.SetupCancelRequestByStatus;
    v[80] = optKestra->Value()    ? QStringLiteral("KESTRA")
            : optSiemens->Value() ? QStringLiteral("URL")
                                  : QString();
    v[83] = QStringLiteral("1");
    v[84] = QStringLiteral("0");
    v[85] = QStringLiteral("0");
    // These two travel beside the numbered values and come from `next`, so the store step works
    // with the choices being saved now.
    save.unifiedSections = next.SetupUnifiedSections;
    save.allowZeroOnHand = next.SetupAllowZeroOnHand;
    save.revenueId = Prog.CurrentRevenueID;
    save.sectionForm = Prog.CurrentSectionForm;
    save.employee = v[5];
    // A database error ends the save here, before Prog is changed, so the program goes on with the
    // values it had.
    try {
        setup::StoreSectionSetup(save);
    } catch (const DbError &e) {
        MsgBox(QStringLiteral("The settings were not saved: ") + DbErrorText(e), vbExclamation,
               common::ProgramTitle);
        return;
    }
    // Replaces just the set-up part of Prog; its other members are not touched.
    static_cast<common::SectionSetupState &>(Prog) = next;
    bool keptHere = true;
    // Keeps the number of the first chosen button, for example "3" for optByDepartment(3). That
    // number is a slot in the order of SectionRevenueIDs, not a revenue code. With no button
    // chosen nothing is written and keptHere stays true.
    for (int j = 1; j <= 11; ++j)
        if (optByDepartment.Exists(j) && optByDepartment(j)->Value()) {
            keptHere = keptLocally(
                [&] {
                    SaveSetting(setup::OptionsApplication, QStringLiteral("LOGINSETTINGS"),
                                QStringLiteral("RadiologyDepartment"), QString::number(j));
                },
                QStringLiteral("The section's set-up was saved, but not this workstation's department: "));
            break;
        }
    // Must follow the change to Prog so that it runs with the new values, and it runs even if the
    // local write failed. The success message is held back in that case, because keptLocally has
    // already told the user.
    ModFunc::ApplyUserRights();
    if (keptHere)
        MsgBox(QStringLiteral("Record has been successfully saved. Press OK to continue."), vbOKOnly);
}

// Runs a write to the local settings and turns a SettingsError into a message and false, so a
// click handler can undo its box. `before` opens the message. Other exceptions pass through to the
// caller.
bool frmSetup::keptLocally(const std::function<void()> &write, const QString &before)
{
    try {
        write();
        return true;
    } catch (const SettingsError &e) {
        MsgBox(before + e.message() + QStringLiteral(". It is not saved."), vbExclamation,
               common::ProgramTitle);
        return false;
    }
}

// Stores the three access boxes under the Windows user name, which showLocalOptions reads back.
// The values go by position: result entry, charging, previous results. The message appears only
// after RegisterStation has returned.
void frmSetup::cmdRegister_Click()
{
    setup::RegisterStation(Prog.WindowsUserName, {chkResultEntry->Value() == 1, chkCharging->Value() == 1,
                                                  chkPrevResults->Value() == 1});
    MsgBox(QStringLiteral("Computer was registered to database."), vbInformation);
}

void frmSetup::grdFeatures_Click()
{
    const int row = grdFeatures->Row();
    // Row 0 and below hold no setting, so a click there leaves the earlier pick in place.
    if (row < 1) return;
    // Column 0 is the key that cmdSaveFeature_Click later writes to; columns 1 and 2 give the
    // caption and the current value to edit.
    pickedSetting_ = grdFeatures->TextMatrix(row, 0);
    lblCaption->SetCaption(grdFeatures->TextMatrix(row, 1));
    txtSet->SetText(grdFeatures->TextMatrix(row, 2));
}

// Without a setting picked, the list's selection is only where the list
// opened (the first setting): writing there would replace a setting the
// user never chose, and empty it when the box is blank.
void frmSetup::cmdSaveFeature_Click()
{
    if (pickedSetting_.isEmpty()) {
        MsgBox(QStringLiteral("Please click the setting to change in the list first. Nothing was saved."),
               vbInformation, common::ProgramTitle);
        return;
    }
    common::Run(setup::sql::SaveNumberedSetting(txtSet->Text(), pickedSetting_));
    // Reloading drops the pick, so the box and caption are emptied with it; a second press is
    // refused until a setting is clicked again.
    loadFeatureGrid();
    txtSet->SetText(QString());
    lblCaption->SetCaption(QString());
}

// Chooses and previews a picture without storing it; SavePhoto does that from picturePath_.
// Cancelling the dialog keeps the earlier path, so the earlier picture is shown again.
void frmSetup::cmdAddPicture_Click()
{
    try {
        FileDialogRequest request;
        request.filter = QStringLiteral("JPEG Files (*.jpg)|*.jpg;|");
        if (const auto chosen = CurrentDialogs().OpenFile(request); chosen && !chosen->isEmpty())
            picturePath_ = *chosen;
        imgPhoto->SetPicture(picturePath_.isEmpty() ? QPixmap() : QPixmap(picturePath_));
        QWidget *page = SSTab2->Page(1);
        // Centres the preview on the page. The page measures in pixels, so it is converted to
        // twips first: a page 9000 twips wide and a preview of 3000 give a left edge of 3000.
        pctPreview->Move((PixelsToTwips(page->width()) - pctPreview->Width()) / 2,
                         (PixelsToTwips(page->height()) - pctPreview->Height()) / 2);
        pctPreview->SetVisible(true);
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("ERROR: ") + ErrorText(e));
    }
}

void frmSetup::SavePhoto()
{
    // Without a file there is nothing to store; the stored picture stays.
    if (picturePath_.isEmpty() || !QFileInfo::exists(picturePath_)) {
        MsgBox(
            QStringLiteral("There is no picture file to store; choose one with \"Upload Main B.G.\" first. "
                           "Nothing was stored."),
            vbExclamation, common::ProgramTitle);
        return;
    }
    try {
        // The path is kept after storing, so pressing again stores the same file again.
        setup::StoreBackgroundPicture(picturePath_, common::UserEmployeeCode());
    } catch (const DbError &e) {
        MsgBox(QStringLiteral("The picture was not stored: ") + DbErrorText(e), vbExclamation,
               common::ProgramTitle);
    }
}

void frmSetup::cmdDeleteResult_Click()
{
    // The message offers just OK, so it announces and does not ask; the cancellation window opens
    // as soon as it is closed.
    MsgBox(QStringLiteral("You are about to cancel doctor's reading!"), vbInformation,
           QStringLiteral("ADMINISTRATOR RIGHT!"));
    setup::Services().showResultCancellation();
}

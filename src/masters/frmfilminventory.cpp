/*
 * Records how many films a request used and spoiled, with the cause, location, technologist and
 * time done. The caller sets the request number and shows the window modally; loading then clears
 * the last result, lays out the count grid and fills it from the database. Saving checks the
 * counts, stores everything in one transaction and only then publishes the result in the form's
 * fields. Just the X-ray and CT sections have counts, so in others the form loads no request and
 * refuses to save.
 */
#include "masters/frmfilminventory.h"

#include "masters/film_count_grid.h"
#include "masters/statements.h"
#include "platform/vb/wall_clock.h"

#include "common/clsfunction.h"
#include "common/color_scheme.h"
#include "common/messages.h"
#include "common/rights.h"
#include "common/save_mark.h"
#include "common/session.h"
#include "common/state.h"
#include "lookups/frmsearchradtech.h"
#include "platform/forms/errors.h"
#include "platform/forms/layout.h"
#include "platform/vb/vb.h"

using namespace platform;
using common::Prog;

namespace {

// The section is compared without regard to case or outer blanks. This test also picks the date
// and technologist fields in loadRequest, where whatever is not X-ray is read as CT.
bool isXray()
{
    return Prog.CurrentSectionForm.trimmed().compare(QStringLiteral("XRAY"), Qt::CaseInsensitive) == 0;
}

bool isCt()
{
    return Prog.CurrentSectionForm.trimmed().compare(QStringLiteral("CTSCAN"), Qt::CaseInsensitive) == 0;
}

} // namespace

void frmFilmInventory::Design()
{
    FixedDialog(*this, QStringLiteral("Film Inventory "), 9400, 8000);
    common::DesignTitleBand(*this, *Shape2, *Label6, QStringLiteral("Film Inventory (Used/Spoiled)"), 600);
    Place({{fraPatient, nullptr, 120, 700, 4500, 1300, "Patient Info"},
           {lblLastName, fraPatient, 120, 300, 4200, 285},
           {lblFirstName, fraPatient, 120, 600, 4200, 285},
           {lblMiddleName, fraPatient, 120, 900, 4200, 285},
           {fraFile, nullptr, 4740, 700, 4540, 1300, "File Info"},
           {lblRequest, fraFile, 120, 300, 4200, 285},
           {lblHospital, fraFile, 120, 600, 4200, 285},
           {lblAdmission, fraFile, 120, 900, 4200, 285},
           {lblExamID, nullptr, 120, 2080, 1300, 285},
           {lblExam, nullptr, 1440, 2080, 4400, 285},
           {lblFileNum, nullptr, 5900, 2080, 1800, 285},
           {lblChargeSlip, nullptr, 7760, 2080, 1500, 285},
           {fraFilms, nullptr, 120, 2420, 5200, 3500, "Films"},
           // The films' grid in its frame, drawn inside it.
           {grdTable, fraFilms, 120, 300, 4960, 3100},
           {txtEntry, fraFilms, 120, 300, 1000, 285},
           {fraCause, nullptr, 5440, 2420, 3840, 1300, "Causes of Spoilage/Wastage"},
           {txtRemarks, fraCause, 120, 300, 3600, 860},
           {fraLocation, nullptr, 5440, 3800, 3840, 1350, "Location"},
           {fraRadTech, nullptr, 120, 6000, 5200, 700, "Rad. Tech."},
           {txtRadCode, fraRadTech, 120, 280, 1200, 300},
           {lblRadTech, fraRadTech, 1440, 280, 3600, 300},
           {fraDateDone, nullptr, 5440, 5240, 3840, 700, "Date Done"},
           {dtDateDone, fraDateDone, 120, 280, 1800, 300},
           {dtTimeDone, fraDateDone, 2040, 280, 1680, 300}});
    for (int i = 0; i < 4; ++i) {
        optLocation(i)->SetContainer(fraLocation.get());
        // Lays the four options out two by two: option 3 goes to column 1, row 1, at 100 + 1850 =
        // 1950 across and 300 + 450 = 750 down.
        optLocation(i)->Move(100 + (i % 2) * 1850, 300 + (i / 2) * 450, 1850, 300);
        optLocation(i)->SetCaption(masters::LocationCaption(i));
    }
    dtDateDone->SetFormat(1);
    dtTimeDone->SetFormat(2);
    ButtonRow(9280, 7300, {{cmdSave, "&Save"}, {cmdClose, "&Close"}});
    cmdClose->SetCancel(true);
    txtEntry->SetBackColor(RGB(255, 255, 192));
    masters::FilmCountEditor::Attach(*grdTable, *txtEntry);

    optLocation.Click = [this](int Index) { Location = masters::LocationCode(Index); };
    // RadTech follows the box on each change, so a code that is typed, picked from the list or
    // loaded with the request reaches the save the same way.
    txtRadCode->Change = [this] { RadTech = txtRadCode->Text(); };
    txtRadCode->KeyPress = [this](int &KeyAscii) {
        // Enter opens the technologist list with the typed text as its search. Zeroing the key
        // keeps the box from handling it further.
        if (KeyAscii != 13) return;
        KeyAscii = 0;
        frmSearchRadTech &list = frmSearchRadTech::Default();
        list.SetSearchText(txtRadCode->Text().trimmed());
        list.lblIndicator->SetCaption(QStringLiteral("frmFilmInventory"));
        list.Show(vbModal);
    };
    // A technologist picked from the list lands in this window.
    frmSearchRadTech::SetReceiver(QStringLiteral("frmFilmInventory"),
                                  [this](const QString &code, const QString &name) {
                                      txtRadCode->SetText(code);
                                      lblRadTech->SetCaption(name);
                                  });
    cmdSave->Click = [this] { cmdSave_Click(); };
    cmdClose->Click = [this] { cmdClose_Click(); };
}

// The window is a shared default instance, so results of an earlier request are cleared first.
// RequestNum is left alone, because ShowFilmInventory sets it before the form loads.
void frmFilmInventory::Form_Load()
{
    // Nothing of an earlier opening reaches this request.
    Valid = false;
    Film = {};
    WasteFilm = {};
    Remarks.clear();
    Location.clear();
    RadTech.clear();
    XrayDateTime.clear();
    Code.clear();
    requestFound_ = false;
    common::ApplyColorScheme({this, Shape2, Label6});
    common::LogRemark(QStringLiteral("Open Film Inventory Form; "));
    hasCounts_ = isXray() || isCt();
    if (hasCounts_)
        masters::LayOutFilmGrid(*grdTable,
                                masters::FilmGridLayoutFor(isXray() ? masters::FilmGridKind::InventoryXray
                                                                    : masters::FilmGridKind::InventoryCt,
                                                           Prog.ClientCode, Prog.CurrentSectionForm),
                                4);
    lblRequest->SetCaption(QStringLiteral("Request #: ") + RequestNum);
    // Without a count grid there is nothing to fill, so requestFound_ stays false and
    // cmdSave_Click refuses.
    if (!hasCounts_) return;

    Recordset used = common::Open(masters::sql::FilmsUsed(RequestNum, Prog.CurrentRevenueID));
    if (!used.Eof()) {
        grdTable->SetTextMatrix(0, 2, QStringLiteral("Used"));
        for (int row = 1; row < grdTable->Rows(); ++row) {
            // Grid row n takes column "Film" plus n, so row 3 shows Film3. An empty count becomes
            // "0", which gives the save a number to read.
            const QString count = used.Text(QStringLiteral("Film") + QString::number(row));
            grdTable->SetTextMatrix(row, 2, count.isEmpty() ? QStringLiteral("0") : count);
        }
    }
    loadRequest();
}

// Fills the window from the request's own row. When there is none, requestFound_ stays false,
// which blocks saving, as the updates would have no request to change.
void frmFilmInventory::loadRequest()
{
    Recordset rs = common::Open(masters::sql::LoadRequestWaste(Prog.CurrentGtype, RequestNum));
    if (rs.Eof()) return;
    requestFound_ = true;
    lblHospital->SetCaption(QStringLiteral("Hospital #: ") + rs.Text(QStringLiteral("HospNum")));
    lblAdmission->SetCaption(QStringLiteral("Admission #: ") + rs.Text(QStringLiteral("IdNum")));
    lblLastName->SetCaption(rs.Text(QStringLiteral("LastName")));
    lblFirstName->SetCaption(rs.Text(QStringLiteral("FirstName")));
    lblMiddleName->SetCaption(rs.Text(QStringLiteral("MiddleName")));
    lblExamID->SetCaption(rs.Text(QStringLiteral("Code")));
    lblExam->SetCaption(rs.Text(QStringLiteral("Description")));
    lblFileNum->SetCaption(rs.Text(QStringLiteral("FileNum")));
    txtRemarks->SetText(rs.Text(QStringLiteral("WastageCause")));
    // The done date of the section's exam; the request's date stands in.
    QVariant done = rs.Value(isXray() ? QStringLiteral("XrayDate") : QStringLiteral("CTDate"));
    if (done.isNull() || done.toString().trimmed().isEmpty()) done = rs.Value(QStringLiteral("TransDate"));
    if (vb::IsDate(done)) {
        const QDateTime when = vb::CDate(done);
        dtDateDone->SetValue(when);
        dtTimeDone->SetValue(when);
    }
    // An X-ray's technologist is who took it; a CT's is its films user.
    const QString codeField = isXray() ? QStringLiteral("RadTechCode") : QStringLiteral("filmsusercode");
    const QString nameField = isXray() ? QStringLiteral("RadTech") : QStringLiteral("filmsuser");
    txtRadCode->SetText(rs.Text(codeField));
    lblRadTech->SetCaption(rs.Text(nameField));
    const int option = masters::LocationOption(rs.Text(QStringLiteral("Location")));
    // The options are cleared first so that one left from an earlier request does not stay marked.
    // A negative option means the stored location matches none of the four.
    for (int i = 0; i < 4; ++i)
        optLocation(i)->SetValue(false);
    if (option >= 0) {
        optLocation(option)->SetValue(true);
        // Location is set here as well as in the click handler, so the save has it even when the
        // user never touches the options.
        Location = masters::LocationCode(option);
    }
    grdTable->SetTextMatrix(0, 3, QStringLiteral("Spoiled"));
    for (int row = 1; row < grdTable->Rows(); ++row) {
        const QString count = rs.Text(QStringLiteral("FilmWaste") + QString::number(row));
        grdTable->SetTextMatrix(row, 3, count.isEmpty() ? QStringLiteral("0") : count);
    }
    lblChargeSlip->SetCaption(rs.Text(QStringLiteral("RefNum")));
}

// Validates the counts, asks for authorization where needed, stores, and closes the window. A
// refusal or a failure leaves the window open with the entry as typed.
void frmFilmInventory::cmdSave_Click()
{
    if (!requestFound_ || !hasCounts_) {
        MsgBox(QStringLiteral("Request %1 was not found in this section: there is nothing to save the films "
                              "to.")
                   .arg(RequestNum),
               vbInformation, common::ProgramTitle);
        return;
    }
    QString refusal;
    const std::optional<masters::FilmCounts8> used = masters::ReadGridCounts(*grdTable, 2, refusal);
    // The spoiled counts are read only when the used counts were good, so the refusal shown is
    // about the first column that failed.
    const std::optional<masters::FilmCounts8> wasted =
        used ? masters::ReadGridCounts(*grdTable, 3, refusal) : std::nullopt;
    if (!used || !wasted) {
        MsgBox(refusal, vbInformation, common::ProgramTitle);
        return;
    }
    if (Prog.SetupLoginID && !ModFunc::AuthorizeAdministrator()) return;
    const QString remarks = txtRemarks->Text();
    const QString doneAt = masters::FilmDateTimeText(
        platform::WallClock(dtDateDone->DateTime().date(), dtTimeDone->DateTime().time()));
    const QString code = lblExamID->Caption().trimmed();
    const QString employee = Prog.SetupLoginID ? Prog.AuthorizedEmployeeCode : common::UserEmployeeCode();
    QStringList usedTexts, waste;
    for (int count : *used)
        usedTexts << masters::CountText(count);
    // This list too goes by position: three keys, the first seven spoiled counts, five details,
    // and the eighth count at the very end, 16 values in all. Moving the eighth next to the others
    // would shift the details into the wrong places.
    waste << Prog.CurrentGtype << RequestNum << code;
    for (size_t i = 0; i < 7; ++i)
        waste << masters::CountText((*wasted)[i]);
    waste << remarks << employee << Location << RadTech << doneAt << masters::CountText((*wasted)[7]);
    try {
        common::SaveMarked(QStringLiteral("films of the request"), [&](common::SaveMark &mark) {
            Connection &db = common::Db();
            Transaction transaction(db);
            // The mark is written inside the same transaction as the films, so it exists only if
            // they were committed. Both updates and the log entry stand or fall with it.
            mark.Write(db, RequestNum);
            db.Execute(masters::sql::UpdateFilmsUsed(Prog.CurrentGtype, RequestNum, usedTexts));
            db.Execute(masters::sql::UpdateFilmsWaste(waste));
            db.Execute(masters::sql::LogUserUpdate(employee, Prog.CurrentSectionForm,
                                                   QStringLiteral("FILM INVENTORY SAVED: ") + RequestNum));
            transaction.Commit();
        });
    } catch (...) {
        // Whether the server kept them is not known: that is all there is to
        // say, and Save stays disabled, as a second one would store them
        // again.
        if (const ErrorInfo e = CurrentError(); e.Number == ErrCommitEndNotKnown) {
            cmdSave->SetEnabled(false);
            MsgBox(e.Description, vbCritical, common::ProgramTitle);
            return;
        }
        MsgBox(QStringLiteral("The films of request %1 could not be saved; nothing was stored. %2")
                   .arg(RequestNum, CurrentError().Description),
               vbCritical, common::ProgramTitle);
        return;
    }
    // The result fields are filled after the commit, so Valid is true only for films that were
    // stored. They take the values gathered before the save, not the controls again.
    Valid = true;
    Film = *used;
    WasteFilm = *wasted;
    Remarks = remarks;
    XrayDateTime = doneAt;
    Code = code;
    common::LogRemark(QStringLiteral("Click Save and Exit Film Inventory Form; "));
    Unload();
}

void frmFilmInventory::cmdClose_Click()
{
    common::LogRemark(QStringLiteral("Exit Film Inventory Form; "));
    // Closing without saving marks the result as not valid, so the fields are not to be taken as
    // saved counts.
    Valid = false;
    Unload();
}

void frmFilmInventory::Form_Unload(int &)
{
    common::LogRemark(QStringLiteral("Exit Film Inventory Form; "));
}

namespace masters {

// A blank request number opens nothing. The number is set before Show because Form_Load reads it
// for its queries, and as the window is modal, the call returns once it has been closed.
void ShowFilmInventory(const QString &requestNum)
{
    if (requestNum.trimmed().isEmpty()) return;
    frmFilmInventory &window = frmFilmInventory::Default();
    window.RequestNum = requestNum.trimmed();
    window.Show(vbModal);
}

} // namespace masters

/*
 * Takes four good finger samples from the reader, holds the finished template in memory and writes
 * it to the database when the user saves. Form_Load obtains the registration operation and
 * connects its signals; cmdNew_Click starts a capture, and from then on the op_ handlers drive the
 * pictures, dots and captions. sampleCount_ ties them together as both the number of good samples
 * and the index of the next picture and dot. The finger, the employee and the template reach
 * cmdSave_Click by separate ways, so it checks each before it writes.
 */
#include "app/frmregfingerprint.h"

#include "app/statements.h"
#include "common/session.h"
#include "common/state.h"
#include "common/statements.h"
#include "platform/database/save_runs.h"
#include "platform/forms/units.h"

#include <exception>

using namespace platform;
namespace fp = platform::fingerprint;

std::function<bool()> frmRegFingerPrint::AuthorizeAdministrator;

namespace {
// Captions, codes and option buttons share one index, so the two tables must keep the same order:
// index 6 is "Right Index" here, "RI" below and optFinger(6) on the window.
const char *const kFingerCaptions[10] = {"Left Thumb",  "Left Index",  "Left Middle", "Left Ring",
                                         "Left Pinkie", "Right Thumb", "Right Index", "Right Middle",
                                         "Right Ring",  "Right Pinkie"};
// These codes are written to the finger column and compared with it again in
// LoadRegisteredFingers. With a changed code, rows already stored would no longer mark their
// button.
const char *const kFingerCodes[10] = {"LT", "LI", "LM", "LR", "LP", "RT", "RI", "RM", "RR", "RP"};
// Sets the number of pictures and dots as well as the good samples needed before Save is enabled.
constexpr int kSamples = 4;
} // namespace

QString frmRegFingerPrint::FingerCode(int index)
{
    return index >= 0 && index < 10 ? QString::fromLatin1(kFingerCodes[index]) : QString();
}

QString frmRegFingerPrint::QualityText(int quality)
{
    // The position in this list is the quality code itself, so entries can't be reordered; a
    // longer list also needs the bound of 8 below raised.
    static const char *const texts[] = {
        "Good",      "No quality info", "Too light",           "Too dark",
        "Too noisy", "Low contrast",    "Not enough features", "No central region"};
    return quality >= 0 && quality < 8 ? QString::fromLatin1(texts[quality]) : QString();
}

void frmRegFingerPrint::Design()
{
    SetCaption(QStringLiteral("Finger Print Scanning"));
    SetBorderStyle(3);
    Move(0, 0, 9600, 7400);

    fraEmployee->SetCaption(QStringLiteral("Employee Information"));
    fraEmployee->Move(120, 120, 9300, 2500);
    lblRadio->SetCaption(QStringLiteral("Radiologist"));
    lblRadio->Move(240, 360, 1200, 300);
    txtRadioID->Move(1440, 340, 1500, 315);
    txtRadio->Move(3000, 340, 4800, 315);
    cmdRadio->SetCaption(QStringLiteral("..."));
    cmdRadio->Move(7860, 340, 400, 315);
    lblFingers->SetCaption(QStringLiteral("Fingers :"));
    lblFingers->Move(240, 840, 1200, 300);
    txtFinger->Move(1440, 820, 600, 315);
    // Locked against typing: the text comes from optFinger_Click, so it is one of the ten codes or
    // empty.
    txtFinger->SetLocked(true);
    for (int i = 0; i < 10; ++i) {
        optFinger(i)->SetCaption(QString::fromLatin1(kFingerCaptions[i]));
        // Two rows of five, left hand above right. Button 7 falls in column 2 of row 1: 240 + 2 *
        // 1800 = 3840 across, 1320 + 480 = 1800 down.
        optFinger(i)->Move(240 + (i % 5) * 1800, 1320 + (i / 5) * 480, 1700, 300);
    }
    // As children of the frame these controls follow its enabled and visible state.
    for (auto *c : {static_cast<QWidget *>(lblRadio.get()), static_cast<QWidget *>(txtRadioID.get()),
                    static_cast<QWidget *>(txtRadio.get()), static_cast<QWidget *>(cmdRadio.get()),
                    static_cast<QWidget *>(lblFingers.get()), static_cast<QWidget *>(txtFinger.get())})
        c->setParent(fraEmployee.get());
    for (int i = 0; i < 10; ++i)
        optFinger(i)->SetContainer(fraEmployee.get());

    fmeUsers->Move(120, 2700, 9300, 2600);
    // The user list covers the sample pictures: it spans 2700 to 5300 down, they span 2760 to
    // 4960. So it stays hidden except between a look-up and the choice of a row.
    fmeUsers->SetVisible(false);
    grdUsers->Move(120, 240, 9060, 2240);
    grdUsers->SetContainer(fmeUsers.get());

    for (int i = 0; i < kSamples; ++i) {
        picSample(i)->Move(120 + i * 2000, 2760, 1800, 2200);
        picSample(i)->SetBorderStyle(1);
        // Centres a dot 200 wide under a picture 1800 wide, as (1800 - 200) / 2 = 800. For sample
        // 2 the picture starts at 4120 and the dot at 4920.
        dot(i)->Move(120 + i * 2000 + 800, 5020, 200, 200);
        dot(i)->SetShape(3);
        dot(i)->SetFillStyle(0);
        dot(i)->SetFillColor(0x00FF00);
        dot(i)->SetVisible(false);
    }
    lblMessages->Move(120, 5340, 9300, 300);
    lblEventsCaption->SetCaption(QStringLiteral("Events :"));
    lblEventsCaption->Move(120, 5700, 1300, 300);
    lblEvents->Move(1440, 5700, 3600, 300);
    lblQualityCaption->SetCaption(QStringLiteral("Quality :"));
    lblQualityCaption->Move(120, 6060, 1300, 300);
    lblQuality->Move(1440, 6060, 3600, 300);
    lblTemplateIDCaption->SetCaption(QStringLiteral("Template ID :"));
    lblTemplateIDCaption->Move(120, 6420, 1300, 300);
    lblTemplateID->Move(1440, 6420, 3600, 300);
    cmdNew->SetCaption(QStringLiteral("&New"));
    cmdNew->Move(5400, 6300, 1250, 450);
    cmdSave->SetCaption(QStringLiteral("&Save"));
    cmdSave->Move(6720, 6300, 1250, 450);
    cmdSave->SetEnabled(false);
    cmdExit->SetCaption(QStringLiteral("E&xit"));
    cmdExit->Move(8040, 6300, 1250, 450);

    cmdNew->Click = [this] { cmdNew_Click(); };
    cmdSave->Click = [this] { cmdSave_Click(); };
    cmdExit->Click = [this] { cmdExit_Click(); };
    cmdRadio->Click = [this] { cmdRadio_Click(); };
    txtRadioID->KeyPress = [this](int &k) { txtRadioID_KeyPress(k); };
    grdUsers->DblClick = [this] { grdUsers_DblClick(); };
    grdUsers->KeyPress = [this](int &k) { grdUsers_KeyPress(k); };
    optFinger.Click = [this](int i) { optFinger_Click(i); };
}

void frmRegFingerPrint::Form_Load()
{
    Move(0, 0);
    sampleCount_ = 0;
    heldTemplate_ = fp::Template();
    op.reset();
    try {
        op = fp::OpenDevices()->NewRegistration();
    } catch (const std::exception &e) {
        // Without a reader the window still opens, with op left null. cmdNew_Click tests for that
        // and quotes this caption in its message.
        lblEvents->SetCaption(ErrorText(e));
        return;
    }
    // Naming the window as the receiver lets Form_Unload cut all these connections with one call.
    QObject::connect(op.get(), &fp::Registration::DevConnected, this, [this] { op_DevConnected(); });
    QObject::connect(op.get(), &fp::Registration::DevDisconnected, this, [this] { op_DevDisconnected(); });
    QObject::connect(op.get(), &fp::Registration::SampleReady, this,
                     [this](const QImage &p) { op_SampleReady(p); });
    QObject::connect(op.get(), &fp::Registration::SampleQuality, this,
                     [this](int q) { op_SampleQuality(q); });
    QObject::connect(op.get(), &fp::Registration::Done, this, [this](const fp::Template &t) { op_Done(t); });
    QObject::connect(op.get(), &fp::Registration::Error, this, [this](int e) { op_Error(e); });
}

void frmRegFingerPrint::Form_Unload(int &)
{
    // Releasing the operation stops any capture still running; it goes when
    // the event that may have closed the window has returned.
    if (op) {
        // Disconnected before the cancel, so that nothing the operation emits while stopping
        // reaches a window that is closing.
        QObject::disconnect(op.get(), nullptr, this, nullptr);
        op->Cancel();
        op.release()->deleteLater();
    }
    heldTemplate_ = fp::Template();
}

void frmRegFingerPrint::ClearSamples()
{
    // Leaves sampleCount_ alone; both callers set it to zero first, so that count and pictures
    // agree again.
    for (int i = 0; i < kSamples; ++i) {
        picSample(i)->SetPicture(QPixmap());
        dot(i)->SetVisible(false);
    }
}

void frmRegFingerPrint::cmdNew_Click()
{
    fraEmployee->SetEnabled(true);
    sampleCount_ = 0;
    ClearSamples();
    // The visible dot marks the sample awaited next. It has to follow ClearSamples, which hides
    // all four.
    dot(0)->SetVisible(true);
    cmdSave->SetEnabled(false);
    if (!op) {
        // This must run before lblEvents is emptied below, since the caption still holds the
        // reason Form_Load failed.
        MsgBox(QStringLiteral(
                   "Problem encountered while starting finger scanner.Please contact IT department for "
                   "details. (") +
                   lblEvents->Caption() + QStringLiteral(")"),
               vbCritical);
        return;
    }
    op->Start();
    lblMessages->SetCaption(QStringLiteral("Put your finger on the sensor"));
    lblQuality->SetCaption(QString());
    lblTemplateID->SetCaption(QString());
    lblEvents->SetCaption(QString());
    // The finger has to be chosen anew for each capture, while the employee fields are kept, so
    // several fingers of one person can be enrolled in a row.
    txtFinger->SetText(QString());
    for (int i = 0; i < 10; ++i)
        optFinger(i)->SetValue(false);
}

void frmRegFingerPrint::op_DevConnected()
{
    lblEvents->SetCaption(QStringLiteral("Device connected"));
}

void frmRegFingerPrint::op_DevDisconnected()
{
    lblEvents->SetCaption(QStringLiteral("Device disconnected"));
}

void frmRegFingerPrint::op_SampleReady(const QImage &pSample)
{
    // Samples past the fourth good one have no place of their own.
    if (sampleCount_ < kSamples && !pSample.isNull()) {
        // The count moves on in op_SampleQuality, and for good samples only. Until then a further
        // sample is drawn over this one in the same box.
        PictureBox *box = picSample(sampleCount_);
        box->SetPicture(QPixmap::fromImage(
            pSample.scaled(box->width(), box->height(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    lblEvents->SetCaption(QStringLiteral("Sample ready"));
}

void frmRegFingerPrint::op_SampleQuality(int Quality)
{
    if (Quality == fp::QualityGood) {
        lblQuality->SetCaption(QualityText(Quality));
        if (sampleCount_ < kSamples) {
            // On the first good sample the count goes from 0 to 1, dot 0 goes out and dot 1
            // lights. On the fourth it goes from 3 to 4, dot 3 goes out and, as there is no dot 4,
            // Save is enabled instead.
            ++sampleCount_;
            dot(sampleCount_ - 1)->SetVisible(false);
            if (sampleCount_ == kSamples)
                cmdSave->SetEnabled(true);
            else
                dot(sampleCount_)->SetVisible(true);
        }
    } else if (!QualityText(Quality).isEmpty()) {
        // A code without a text leaves the last quality on display.
        lblQuality->SetCaption(QualityText(Quality));
    }
    lblEvents->SetCaption(QStringLiteral("Sample quality"));
}

void frmRegFingerPrint::op_Done(const fp::Template &pTemplate)
{
    lblEvents->SetCaption(QStringLiteral("Done"));
    lblTemplateID->SetCaption(pTemplate.InstanceID());
    heldTemplate_ = pTemplate;
}

void frmRegFingerPrint::op_Error(int)
{
    lblEvents->SetCaption(QStringLiteral("Registration failed"));
}

void frmRegFingerPrint::cmdRadio_Click()
{
    try {
        fmeUsers->SetVisible(true);
        LoadUsers();
        fmeUsers->SetEnabled(true);
        grdUsers->SetEnabled(true);
        // LoadRegisteredFingers only adds marks, so those of the employee looked up before are
        // taken off first.
        for (int i = 0; i < 10; ++i)
            optFinger(i)->SetForeColor(vbButtonText);
        LoadRegisteredFingers();
    } catch (const std::exception &e) {
        MsgBox(ErrorText(e));
    }
}

void frmRegFingerPrint::txtRadioID_KeyPress(int &KeyAscii)
{
    if (KeyAscii == vbKeyReturn) cmdRadio_Click();
}

void frmRegFingerPrint::LoadUsers()
{
    Recordset rs = common::Open(
        common::statements::RadiologyUsers(common::Prog.CurrentSectionID.trimmed(), txtRadioID->Text()));
    if (rs.Eof()) return;
    FormatUsersGrid();
    // One row for the header and one for each record: three users make four rows, filled from row
    // 1 to row 3.
    grdUsers->SetRows(1 + int(rs.RecordCount()));
    int row = 1;
    for (; !rs.Eof(); rs.MoveNext(), ++row) {
        // Grid column 0 is the narrow blank one, so field 0, the employee code, goes to column 1.
        // grdUsers_DblClick reads the code and name back from columns 1 and 2.
        for (int col = 0; col < 3 && col < rs.FieldCount(); ++col)
            grdUsers->SetTextMatrix(row, col + 1, rs.Text(col));
    }
    grdUsers->SetEnabled(true);
}

void frmRegFingerPrint::FormatUsersGrid()
{
    grdUsers->Clear();
    grdUsers->SetRows(2);
    grdUsers->SetCols(4);
    grdUsers->SetFixedRows(1);
    grdUsers->SetFormatString(QStringLiteral(" | Employee Code | Employee Name | Position "));
    const double widths[] = {80, 1100, 3000, 2000};
    for (int c = 0; c < 4; ++c)
        grdUsers->SetColWidth(c, widths[c]);
}

void frmRegFingerPrint::grdUsers_DblClick()
{
    const int row = grdUsers->Row();
    // A double-click on the header must not copy the column titles into the employee fields.
    if (row < grdUsers->FixedRows()) return;
    txtRadioID->SetText(grdUsers->TextMatrix(row, 1));
    txtRadio->SetText(grdUsers->TextMatrix(row, 2));
    fmeUsers->SetVisible(false);
}

void frmRegFingerPrint::grdUsers_KeyPress(int &KeyAscii)
{
    if (KeyAscii == vbKeyReturn) grdUsers_DblClick();
}

void frmRegFingerPrint::LoadRegisteredFingers()
{
    // Trapped here rather than left to the callers, so a failed read costs only the marks: the
    // user list, or the save just made, stands.
    try {
        Recordset rs = common::Open(app::statements::StoredFingerprints(txtRadioID->Text()));
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString finger = rs.Text(QStringLiteral("Finger"));
            for (int i = 0; i < 10; ++i) {
                if (FingerCode(i) == finger) optFinger(i)->SetForeColor(255);
            }
        }
    } catch (const std::exception &) {
        MsgBox(QStringLiteral(
                   "There was a problem while retrieving registered finger. Please contact IT department "
                   "for details."),
               vbCritical);
    }
}

void frmRegFingerPrint::optFinger_Click(int Index)
{
    // A button that is switched off must not put its code back in the field.
    if (optFinger(Index)->Value()) txtFinger->SetText(FingerCode(Index));
}

void frmRegFingerPrint::cmdSave_Click()
{
    if (txtRadioID->Text().isEmpty()) {
        MsgBox(QStringLiteral("Empnum is empty."), vbCritical);
        return;
    }
    if (txtFinger->Text().isEmpty()) {
        MsgBox(QStringLiteral("Please select finger to register."), vbCritical);
        return;
    }
    // Asked after the two field checks, so nobody logs in for an incomplete entry. The function is
    // tested before the call because calling an empty std::function throws.
    if (common::Prog.SetupLoginID && !(AuthorizeAdministrator && AuthorizeAdministrator())) return;
    if (heldTemplate_.IsEmpty()) return;
    try {
        SaveTemplate(heldTemplate_.Export());
    } catch (const std::exception &e) {
        // The template is still held after a failure, so Save can be pressed again without new
        // samples.
        MsgBox(QStringLiteral(
                   "Problem encountered while saving data. Please contact IT department for details.") +
                   NewerReleaseNote(e),
               vbCritical);
        return;
    }
    heldTemplate_ = fp::Template();
    MsgBox(QStringLiteral("Finger Print successfully saved!"));
    // Starts the next capture and clears the finger but not the employee, whose marks are then
    // read again to include the finger just saved.
    cmdNew_Click();
    LoadRegisteredFingers();
}

void frmRegFingerPrint::SaveTemplate(const QByteArray &bytes)
{
    Connection &db = common::Db();
    RunAgainWhenRolledBack(
        [&] {
            // The transaction, the delete and the insert all stand inside the lambda, so a
            // repeated run starts from the beginning.
            Transaction transaction(db);
            // Removing the old row first keeps one template per employee and finger; on a first
            // enrolment there is nothing to remove.
            db.Execute(app::statements::DeleteFingerprint(txtRadioID->Text(), txtFinger->Text()));
            Recordset rs = db.OpenUpdatable(app::statements::StoredFingerprints(txtRadioID->Text()));
            rs.AddNew();
            rs.SetValue(QStringLiteral("empnum"), txtRadioID->Text());
            rs.SetValue(QStringLiteral("fingerprint"), bytes);
            rs.SetValue(QStringLiteral("finger"), txtFinger->Text());
            rs.Update();
            rs.Close();
            transaction.Commit();
        },
        &db);
}

void frmRegFingerPrint::cmdExit_Click()
{
    // This only stops the capture; the operation itself is let go in Form_Unload.
    if (op) op->Cancel();
    lblMessages->SetCaption(QStringLiteral("Operation canceled"));
    lblQuality->SetCaption(QString());
    sampleCount_ = 0;
    ClearSamples();
    Unload();
}

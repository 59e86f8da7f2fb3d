/*
 * Compares a finger at the reader with the templates stored for the typed code. Form_Load opens
 * the first reader and connects to its samples; Form_Activate and each change of the code call
 * WaitForFinger, which hands the reader that code's templates and notes how loading them went.
 * When a sample arrives, curdev_SampleAcquired shows it and VerifyFingerPrint judges it from those
 * notes and the reader's match. A match closes the window; otherwise the reader is asked for
 * another finger.
 */
#include "app/frmfingerprintscan.h"

#include "app/statements.h"
#include "common/session.h"
#include "common/state.h"

#include <QCoreApplication>
#include <QTimer>

#include <exception>

using namespace platform;
namespace fp = platform::fingerprint;

void frmFingerPrintScan::Design()
{
    SetCaption(QStringLiteral("Biometric Verification"));
    SetBorderStyle(3);
    Move(0, 0, 6400, 4600);
    SetStartUpPosition(2);
    lblCode->SetCaption(QStringLiteral("Employee Code"));
    lblCode->Move(240, 240, 1500, 300);
    txtUserid->Move(1800, 220, 2200, 315);
    picSample->Move(240, 720, 2400, 2900);
    picSample->SetBorderStyle(1);
    lblEventsCaption->SetCaption(QStringLiteral("Events :"));
    lblEventsCaption->Move(2880, 720, 1200, 300);
    lblEvents->Move(2880, 1020, 3300, 1300);
    lblEvents->SetWordWrap(true);
    lblEvents->SetCaption(
        QStringLiteral("Input your Employee Code then Scan your Finger Print to verify the result."));
    lblQualityCaption->SetCaption(QStringLiteral("Quality :"));
    lblQualityCaption->Move(2880, 2460, 1200, 300);
    lblQuality->Move(4100, 2460, 2100, 300);
    lblTemplateIDCaption->SetCaption(QStringLiteral("Template ID :"));
    lblTemplateIDCaption->Move(2880, 2880, 1200, 300);
    lblTemplateID->Move(4100, 2880, 2100, 300);

    txtUserid->KeyPress = [this](int &k) { txtUserid_KeyPress(k); };
    // A changed code changes the templates the next finger is compared with.
    txtUserid->Change = [this] { WaitForFinger(); };
}

void frmFingerPrintScan::Form_Load()
{
    lblQuality->SetCaption(QString());
    lblTemplateID->SetCaption(QString());
    OkFingerPrint = false;
    // OpenFP must come first: SubscribeFP connects to the reader it leaves in curdev.
    OpenFP();
    SubscribeFP();
}

void frmFingerPrintScan::Form_Activate()
{
    OKProceed = false;
    VerifyID.clear();
    txtUserid->SetFocus();
    txtUserid->SetText(common::UserEmployeeCode());
    // Called outright, so the reader is started even if setting the text above raised no Change.
    WaitForFinger();
}

void frmFingerPrintScan::Form_Unload(int &)
{
    if (curdev) {
        // The pending request is stopped and the signal cut before the reader is let go, so no
        // late sample reaches a closed window.
        curdev->Cancel();
        QObject::disconnect(curdev.get(), nullptr, this, nullptr);
        // The reader may be the one whose event closed the window: it goes
        // when that event has returned.
        QTimer::singleShot(0, QCoreApplication::instance(), [keep = curdev] {});
    }
    // The timer's lambda still holds a share of the reader, so this does not destroy it yet.
    curdev.reset();
    myDevices.reset();
}

void frmFingerPrintScan::OpenFP()
{
    curdev.reset();
    try {
        myDevices = fp::OpenDevices();
        // Item counts from 1. With no reader curdev stays empty, which the other methods test
        // before using it.
        if (myDevices->Count() >= 1) curdev = myDevices->Item(1);
    } catch (const std::exception &e) {
        lblEvents->SetCaption(ErrorText(e));
    }
}

void frmFingerPrintScan::SubscribeFP()
{
    if (!curdev) {
        lblEvents->SetCaption(QStringLiteral("Device disconnected. Check connection."));
        return;
    }
    QObject::connect(curdev.get(), &fp::Reader::SampleAcquired, this,
                     [this](const fp::Sample &s) { curdev_SampleAcquired(s); });
}

void frmFingerPrintScan::WaitForFinger()
{
    // Change can also call this when there is no reader or the window is not loaded.
    if (!curdev || !IsLoaded()) return;
    galleryCode_ = txtUserid->Text().trimmed();
    galleryRows_ = 0;
    galleryImported_ = 0;
    galleryFailed_ = false;
    std::vector<fp::Template> gallery;
    // An empty code still starts the reader, with no templates, so that a touch can bring up the
    // request to type the code.
    if (!galleryCode_.isEmpty()) {
        try {
            Recordset rs = common::Open(app::statements::StoredFingerprints(galleryCode_));
            for (; !rs.Eof(); rs.MoveNext()) {
                // Counted before the import, so that "no rows" and "first row unreadable" stay
                // apart: if the second of three rows cannot be read, galleryRows_ is 2,
                // galleryImported_ is 1 and one template is compared.
                ++galleryRows_;
                fp::Template t;
                // A stored template the reader cannot read ends the list.
                if (t.Import(rs.Value(QStringLiteral("FingerPrint")).toByteArray()) != 0) break;
                gallery.push_back(std::move(t));
                ++galleryImported_;
            }
        } catch (const std::exception &) {
            galleryFailed_ = true;
            // Drops what was read before the failure, so no finger is matched against half a list.
            gallery.clear();
        }
    }
    curdev->Verify(std::move(gallery));
}

void frmFingerPrintScan::curdev_SampleAcquired(const fp::Sample &pRawSample)
{
    if (txtUserid->Text().trimmed().isEmpty()) {
        lblEvents->SetCaption(QStringLiteral("Please input first the Doctor Code then scan fingerprint."));
        WaitForFinger();
        return;
    }
    if (!pRawSample.Converted) {
        lblEvents->SetCaption(QStringLiteral("Raw Sample Convert failed"));
        // Every path that keeps the window open asks for the next finger again.
        WaitForFinger();
        return;
    }
    if (!pRawSample.Picture.isNull())
        picSample->SetPicture(QPixmap::fromImage(pRawSample.Picture.scaled(
            picSample->width(), picSample->height(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    VerifyFingerPrint(pRawSample);
    if (OkFingerPrint) {
        Verifier = txtUserid->Text();
        // Returns at once, so the reader is not started again for a closing window.
        Unload();
        return;
    }
    WaitForFinger();
}

void frmFingerPrintScan::VerifyFingerPrint(const fp::Sample &sample)
{
    // Cleared first, so each early return below counts as not accepted.
    OkFingerPrint = false;
    if (galleryFailed_) {
        lblEvents->SetCaption(QStringLiteral("No registered fingerprint found"));
        return;
    }
    if (galleryRows_ == 0) {
        lblEvents->SetCaption(QStringLiteral("No registered fingerprint found!"));
        return;
    }
    // The first stored template could not be read: the search ends silently.
    if (galleryImported_ == 0) return;
    // Zero is a match too; only a negative value means that none was found.
    if (sample.Matched >= 0) {
        OkFingerPrint = true;
        lblEvents->SetCaption(QStringLiteral("Fingerprint Accepted."));
        return;
    }
    lblEvents->SetCaption(
        QStringLiteral("Cannot continue to process your request. FINGERPRINT NOT ACCEPTED."));
}

void frmFingerPrintScan::txtUserid_KeyPress(int &KeyAscii)
{
    if (KeyAscii == vbKeyReturn) {
        // Whatever was typed, the logged-in user's right to verify results
        // is taken away: result windows opened from now on read it so.
        common::Prog.RightVerifyResult = false;
        // Enter compares the field with the institution's password, not with employee codes. A
        // match only closes the window: OkFingerPrint stays false, as no finger was accepted.
        Recordset rs = common::Open(app::statements::InstitutionPassword());
        if (!rs.Eof()) {
            const bool equal = !rs.IsNull(QStringLiteral("OPDPassword")) &&
                               rs.Text(QStringLiteral("OPDPassword")) == txtUserid->Text();
            rs.Close();
            if (equal) {
                Unload();
                return;
            }
            MsgBox(QStringLiteral("Invalid Password."));
        }
    } else if (KeyAscii == vbKeyEscape) {
        Unload();
    }
}

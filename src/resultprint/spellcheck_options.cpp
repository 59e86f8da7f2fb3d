/*
 * Runs the dictionary upkeep from a small window: one command adds words from a chosen file, the
 * other rebuilds the dictionary from the fixed word list. The caption of lblFile is the working
 * state, since the update reads its path from there. Both commands pass the same hooks, through
 * which the work reads the Stop box, shows its status and lets events run.
 */
#include "resultprint/spellcheck_options.h"

#include "common/session.h"
#include "platform/database/database.h"
#include "resultprint/dictionary.h"

#include <QDir>

using namespace resultprint;

void frmSpellCheckOptions::Design()
{
    SetCaption(QStringLiteral("Spell Check Options"));
    SetBorderStyle(3);
    SetStartUpPosition(1);
    Move(0, 0, 6000, 3600);
    cmdUpdateDictionary->SetCaption(QStringLiteral("Update Dictionary"));
    cmdUpdateDictionary->Move(120, 120, 2000, 375);
    cmdSelectFile->SetCaption(QStringLiteral("Select File..."));
    cmdSelectFile->Move(2200, 120, 1600, 375);
    chkStop->SetCaption(QStringLiteral("Stop"));
    chkStop->Move(3900, 160, 1000, 255);
    lblFile->SetCaption(QStringLiteral("wlupdate.txt"));
    lblFile->Move(120, 600, 5600, 255);
    cmdAdmin->SetCaption(QStringLiteral("Admin Settings"));
    cmdAdmin->Move(120, 960, 2000, 375);
    fraOptions->SetCaption(QStringLiteral("Options"));
    fraOptions->Move(120, 1440, 5600, 900);
    // Hidden until cmdAdmin_Click passes its check, and the rebuild button inside it with it.
    fraOptions->SetVisible(false);
    cmdCreateDictionary->SetContainer(fraOptions);
    cmdCreateDictionary->SetCaption(QStringLiteral("Re-Create Dictionary"));
    cmdCreateDictionary->Move(120, 300, 2200, 375);
    Label2->SetContainer(fraOptions);
    Label2->SetCaption(QStringLiteral("wl.txt"));
    Label2->Move(2500, 360, 2000, 255);
    lblStatus->Move(120, 2500, 5600, 255);

    cmdAdmin->Click = [this] { cmdAdmin_Click(); };
    cmdSelectFile->Click = [this] { cmdSelectFile_Click(); };
    cmdCreateDictionary->Click = [this] { cmdCreateDictionary_Click(); };
    cmdUpdateDictionary->Click = [this] { cmdUpdateDictionary_Click(); };
}

void frmSpellCheckOptions::Form_Load()
{
    // Replaces the design-time caption with the full default path, which the update uses if no
    // other file is chosen.
    lblFile->SetCaption(QDir::toNativeSeparators(UpdateListPath()));
}

void frmSpellCheckOptions::cmdAdmin_Click()
{
    // The session test comes first, so CurrentSession is not asked for settings when there is
    // none.
    if (common::HasSession() && common::CurrentSession()->CheckUserSettings()) fraOptions->SetVisible(true);
}

void frmSpellCheckOptions::cmdSelectFile_Click()
{
    platform::FileDialogRequest request;
    request.title = QStringLiteral("Open");
    request.filter = QStringLiteral("Text Files(*.txt)|*.txt|All Files(*.*)|*.*");
    // Drops the last path part to get the folder: "C:/data/wlupdate.txt" gives "C:/data".
    request.initialDir = QDir(UpdateListPath()).absolutePath().section(QLatin1Char('/'), 0, -2);
    request.fileName = chosenFile_;
    // A cancel keeps the name the dialog held before.
    if (auto chosen = platform::CurrentDialogs().OpenFile(request)) chosenFile_ = *chosen;
    lblFile->SetCaption(chosenFile_);
}

namespace {

// The hooks hold a reference to the form, so they must not outlive it; here they last for one
// command.
UpkeepHooks hooksOf(frmSpellCheckOptions &w)
{
    UpkeepHooks hooks;
    hooks.stopRequested = [&w] { return w.chkStop->Value() == 1; };
    hooks.status = [&w](const QString &text) { w.lblStatus->SetCaption(text); };
    // Without this a click on Stop could not reach the check box while the work runs.
    hooks.pump = [] { platform::DoEvents(); };
    return hooks;
}

// The upkeep shows a failure's description alone, and the command ends.
template <class Work> void trapped(Work work)
{
    try {
        work();
    } catch (const std::exception &e) {
        platform::MsgBox(platform::ErrorText(e), platform::vbOKOnly);
    }
}

} // namespace

void frmSpellCheckOptions::cmdCreateDictionary_Click()
{
    // Cleared before the work so that an old tick does not stop it at once. The second clearing is
    // also reached after a std::exception, because trapped shows it and returns.
    chkStop->SetValue(0);
    trapped([this] { RebuildDictionary(WordListPath(), hooksOf(*this)); });
    chkStop->SetValue(0);
}

void frmSpellCheckOptions::cmdUpdateDictionary_Click()
{
    chkStop->SetValue(0);
    // Turns the caption back to forward slashes, undoing the conversion made for display in
    // Form_Load.
    trapped([this] { UpdateDictionary(QDir::fromNativeSeparators(lblFile->Caption()), hooksOf(*this)); });
    chkStop->SetValue(0);
}

// The discharge sequence as the clerk runs it from the main window's
// discharge button: the section's notices noticeRows, a patient picked, the
// clearance window filled and saved, and what the clearances, the audit log
// and the user's log-in remarks then hold; the refusals with their messages,
// each storing nothing.
#include "discharge_fixture.h"

#include "cashier/discharge_openers.h"
#include "common/messages.h"
#include "common/state.h"
#include "components/inhouse.h"
#include "components/registry.h"

#include "support/saving_rows.h"

using common::Prog;

namespace {

// The list as shown: "Adm. #|Patient|Room|Nurse|time given|icon" per row.
QStringList noticeRows(frmDischargeNotice &w)
{
    QStringList out;
    // The admission number, column 2, is put first so that a test can filter out one admission.
    // The notice time is cut down to present or absent, because its date follows the day of the
    // run.
    for (int i = 1; i <= w.lvwRequest->Count(); ++i)
        out << QStringList{w.lvwRequest->SubItem(i, 2),
                           w.lvwRequest->SubItem(i, 0),
                           w.lvwRequest->SubItem(i, 1),
                           w.lvwRequest->SubItem(i, 3),
                           w.lvwRequest->SubItem(i, 4).isEmpty() ? QStringLiteral("no time")
                                                                 : QStringLiteral("time"),
                           w.lvwRequest->ItemTag(i)}
                   .join(QLatin1Char('|'));
    return out;
}

// The order of the headings fixes the column numbers used elsewhere: "Adm. #" stands third, hence
// SubItem 2 in noticeRows and in the fixture's rowOf.
QStringList noticeHeaders(frmDischargeNotice &w)
{
    QStringList out;
    for (int c = 0; c < w.lvwRequest->ColumnCount(); ++c)
        out << w.lvwRequest->headerItem()->text(c);
    return out;
}

// Comes from the notice list when a patient with laboratory work pending is picked, before any
// clearance window opens.
const QString pendingWorkMessage =
    QStringLiteral("Sorry, but you cannot clear patient with pending requests.\r\n"
                   "Please process the request/s first.");
// Comes from the clearance window at Save, when the section still has a request not done. Such a
// patient can be picked in the list; only the saving is refused.
const QString pendingRequestsMessage =
    QStringLiteral("The patient still have pending requests. Please process the "
                   "requests before clearing the patient for discharge.");

class DischargeWindows : public DischargeTest {
protected:
    // Reads the log-in that has no log-out time, so remarks from earlier sessions of 1001 cannot
    // satisfy a check.
    QString loginRemarks()
    {
        return rows("SELECT Remarks FROM RADIOLOGY..tbRadiology_UserLogin WHERE EmployeeID = '1001' AND "
                    "LogOutDate IS NULL");
    }
};

// Goes through the sequence twice for 920001: first the notice is open and gets cleared, then it
// is already cleared and can only be read. The steps are queued in the order the windows appear,
// the list before the clearance window.
TEST_F(DischargeWindows, APatientPickedFromTheNoticesIsClearedWithRemarksAndAnAuditRow)
{
    frmMain &main = startInXRay();
    // Shown and its timer started by hand, so that the checks inside the list can tell a character
    // that was hidden from one that was never there.
    components::AgentCharacter &merlin = main.Agent1.Characters(QStringLiteral("merlin"));
    merlin.Show();
    main.tmrMerlin->SetEnabled(true);
    // Set inside the dialog steps. Had a window not appeared, its checks would not have run and
    // their silence would look like success.
    bool listedSeen = false, clearanceSeen = false;
    dialogs.OnShow<frmDischargeNotice>([&](frmDischargeNotice &w) {
        listedSeen = true;
        // While the list is open the wizard is hidden and the notice poll off.
        EXPECT_FALSE(merlin.Visible());
        EXPECT_FALSE(main.tmrNotice->Enabled());
        EXPECT_FALSE(main.tmrMerlin->Enabled());
        EXPECT_EQ(noticeHeaders(w),
                  (QStringList{"Patient", "Room", "Adm. #", "Discharge Nurse", "Notice Time"}));
        // The order is checked too: the notice without a time comes first. The icon tells only
        // whether X-ray has cleared the patient, so 920002 and 920004 are plainly open although
        // pending work keeps them from being cleared.
        EXPECT_EQ(noticeRows(w),
                  (QStringList{"920005|FAJARDO, LIGAYA|205||no time|open",
                               "920003|O'CAMPO, TERESITA REYES|203|Nurse Villanueva|time|clear",
                               "920001|VALENZUELA, ROSARIO LIM|201|Nurse Villanueva|time|open",
                               "920002|BUENAVENTURA, CARLOS DIAZ|202|Nurse Domingo|time|open",
                               "920004|ESGUERRA, BENJAMIN TAN|204|Nurse Domingo|time|open"}));
        EXPECT_FALSE(w.imgOpen->Picture().isNull());
        EXPECT_FALSE(w.imgClear->Picture().isNull());
        // The pick closes the list before the clearance window opens, which is why that window's
        // steps are queued separately and not nested in these.
        pick(w, "920001");
        EXPECT_FALSE(w.IsLoaded());
    });
    dialogs.OnShow<frmClearPatient>([&](frmClearPatient &w) {
        clearanceSeen = true;
        // The list is closed by now, yet the poll has to stay off until the clearance window is
        // closed as well.
        EXPECT_FALSE(main.tmrNotice->Enabled());
        EXPECT_EQ(w.Caption(), "Charges under XRAY department.");
        EXPECT_EQ(w.Label6->Caption(), "Clear Patient for Discharge");
        EXPECT_EQ(w.txtHospNo->Text(), "H920001");
        EXPECT_EQ(w.txtAdmNo->Text(), "920001");
        EXPECT_EQ(w.txtRoomNo->Text(), "201");
        EXPECT_FALSE(w.txtAdmDate->Text().isEmpty());
        EXPECT_TRUE(w.txtDoctor->Text().startsWith("Garcia, Elena")) << w.txtDoctor->Text().toStdString();
        EXPECT_EQ(w.txtSname->Text() + '|' + w.txtFname->Text() + '|' + w.txtMname->Text(),
                  "VALENZUELA|ROSARIO|LIM");
        // The date follows the day of the run, so only the time at the end is compared, here and
        // for the order below.
        EXPECT_TRUE(w.txtNoticeDate->Text().endsWith("8:30:00 AM")) << w.txtNoticeDate->Text().toStdString();
        EXPECT_TRUE(w.txtOrderDate->Text().endsWith("7:45:00 AM")) << w.txtOrderDate->Text().toStdString();
        EXPECT_EQ(w.txtDischargeNurse->Text(), "Nurse Villanueva");
        EXPECT_EQ(w.txtRemarks->Text(), "May go home once the X-ray bill is settled.");
        // These words stand in the date's place as long as no clearance is stored. The clearer is
        // filled in beforehand with the clerk logged in.
        EXPECT_EQ(w.txtClearDate->Text(), "For clearing");
        EXPECT_EQ(w.txtClearedBy->Text(), "(1001) Teresa Navarro");
        EXPECT_TRUE(w.txtClearRemarks->Text().isEmpty());
        EXPECT_TRUE(w.cmdSave->Enabled());
        EXPECT_EQ(w.cmdIgnore->Caption(), "&Ignore");
        ui::Type(w.txtClearRemarks, "Patient's films handed to the ward");
        dialogs.Answer("Patient has been cleared for discharge.");
        ui::Click(w.cmdSave);
        EXPECT_FALSE(w.IsLoaded());
    });
    ui::Click(main.btnDischargePatient);
    ASSERT_TRUE(listedSeen);
    ASSERT_TRUE(clearanceSeen);
    EXPECT_EQ(dialogs.Messages().back().title, common::ProgramTitle);
    EXPECT_EQ(dialogs.Messages().back().icon, platform::MsgIcon::Information);

    // The apostrophe goes as a backtick; the clerk is the clearer.
    EXPECT_EQ(clearance("920001"), "True|1001|Patient`s films handed to the ward");
    // A clearance counts for one section: X-ray's leaves CT without any.
    EXPECT_EQ(clearance("920001", "CT"), "");
    EXPECT_EQ(clearanceAudits(), "1001|XRAY|SAVE CLEARANCE OF PATIENT; IDNUM:920001");
    // Looks for a part of the remarks, since the same session also collects the notes of other
    // windows. The three notes must follow each other in this order.
    EXPECT_TRUE(loginRemarks().contains("Open Clear Patient Form; Click Save discharge clearance of H920001; "
                                        "Exit Clear Patient Form; "))
        << loginRemarks().toStdString();
    // The poll runs again once the windows are closed.
    EXPECT_TRUE(main.tmrNotice->Enabled());

    // Opened again, the notice is cleared: shown as such, and read-only.
    dialogs.OnShow<frmDischargeNotice>([&](frmDischargeNotice &w) {
        EXPECT_EQ(noticeRows(w).filter("920001").join(""),
                  "920001|VALENZUELA, ROSARIO LIM|201|Nurse Villanueva|time|clear");
        clickRow(w, "920001", true); // a double-click picks
        EXPECT_FALSE(w.IsLoaded());
    });
    dialogs.OnShow<frmClearPatient>([&](frmClearPatient &w) {
        EXPECT_NE(w.txtClearDate->Text(), "For clearing");
        EXPECT_FALSE(w.txtClearDate->Text().isEmpty());
        EXPECT_EQ(w.txtClearedBy->Text(), "(1001) Teresa Navarro");
        // Shown as stored: the backtick is not turned back into an apostrophe.
        EXPECT_EQ(w.txtClearRemarks->Text(), "Patient`s films handed to the ward");
        EXPECT_TRUE(w.txtClearRemarks->Locked());
        EXPECT_FALSE(w.cmdSave->Enabled());
        EXPECT_EQ(w.cmdIgnore->Caption(), "&Close");
        ui::Click(w.cmdIgnore);
    });
    ui::Click(main.btnDischargePatient);
    // Still a single audit row, so opening a cleared notice and closing it records no second
    // clearance.
    EXPECT_EQ(clearanceAudits(), "1001|XRAY|SAVE CLEARANCE OF PATIENT; IDNUM:920001");
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// Refusals come at two points: 920002 is turned away in the list, 920004 only when its clearance
// is saved. Either way the window has to stay open and usable.
TEST_F(DischargeWindows, RefusedPicksAndClearancesKeepTheWindowAndStoreNothing)
{
    frmMain &main = startInXRay();
    QStringList cleared;
    // Queued once for both cases. The first case opens no clearance window, so these steps wait
    // for the second; the list of admissions records which one arrived.
    dialogs.OnShow<frmClearPatient>([&](frmClearPatient &w) {
        cleared << w.txtAdmNo->Text();
        if (w.txtAdmNo->Text() == "920004") {
            // A request of the section not yet done.
            ui::Type(w.txtClearRemarks, "done");
            dialogs.Answer(pendingRequestsMessage);
            ui::Click(w.cmdSave);
            EXPECT_TRUE(w.IsLoaded());
        }
        ui::Click(w.cmdIgnore);
    });
    struct Case {
        const char *name;
        std::vector<const char *> picks; // admissions picked in turn
        bool close;                      // then Close
        const char *handedOn;            // the admission the clearance opens for ("" none)
    };
    // The second case picks 920004 in the same window that has just refused 920002, so the
    // clearance must open for the later pick and not for the refused one.
    const Case cases[] = {
        {"laboratory work pending, then Close", {"920002"}, true, ""},
        {"refused, then a good pick", {"920002", "920004"}, false, "920004"},
    };
    for (const Case &c : cases) {
        cleared.clear();
        dialogs.OnShow<frmDischargeNotice>([&](frmDischargeNotice &w) {
            for (const char *admission : c.picks) {
                if (QLatin1String(admission) == QLatin1String("920002")) {
                    dialogs.Answer(pendingWorkMessage);
                    pick(w, admission);
                    EXPECT_EQ(dialogs.Messages().back().title, "With Pending") << c.name;
                    EXPECT_TRUE(w.IsLoaded()) << c.name;
                    // The refused number stays in IdNum, so IdNum alone does not say that a pick
                    // was accepted; Valid does.
                    EXPECT_EQ(w.IdNum(), "920002") << c.name;
                    EXPECT_FALSE(w.Valid()) << c.name;
                } else {
                    pick(w, admission);
                }
            }
            if (c.close) {
                ui::Click(w.cmdClose);
                // Close drops the refused number too, so nothing is handed on to the clearance
                // window.
                EXPECT_TRUE(w.IdNum().isEmpty()) << c.name;
                EXPECT_FALSE(w.Valid()) << c.name;
            }
        });
        ui::Click(main.btnDischargePatient);
        EXPECT_EQ(cleared.join(","), QString::fromLatin1(c.handedOn)) << c.name;
    }

    // An empty list: Select does nothing, and Close hands nothing on.
    exec("DELETE FROM STATION..tbnursedischargenotice");
    // The notices are gone for the rest of the test, so this part has to come after the cases that
    // pick from them.
    cleared.clear();
    dialogs.OnShow<frmDischargeNotice>([&](frmDischargeNotice &w) {
        EXPECT_EQ(w.lvwRequest->Count(), 0);
        ui::Click(w.cmdSelect);
        EXPECT_TRUE(w.IsLoaded());
        ui::Click(w.cmdClose);
    });
    ui::Click(main.btnDischargePatient);
    EXPECT_TRUE(cleared.isEmpty());

    // The one row is 920003's clearance, which the demo department starts with; the refusals added
    // none.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM RADIOLOGY..tbRadioClearance WHERE IDNum LIKE '92%'"), "1");
    EXPECT_EQ(clearanceAudits(), "");
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// Opens the clearance window directly, since the list could not offer an admission that has no
// notice.
TEST_F(DischargeWindows, AnAdmissionWithoutANoticeShowsNothingAndCannotBeCleared)
{
    frmMain &main = startInXRay();
    dialogs.OnShow<frmClearPatient>([&](frmClearPatient &w) {
        for (platform::TextBox *box : {w.txtHospNo.get(), w.txtAdmNo.get(), w.txtSname.get(),
                                       w.txtClearDate.get(), w.txtClearedBy.get()})
            EXPECT_TRUE(box->Text().isEmpty()) << box->Name().toStdString();
        // Save is not switched off for the empty window; the refusal comes from a check made when
        // it is clicked.
        EXPECT_TRUE(w.cmdSave->Enabled());
        dialogs.Answer("There is no admission number to clear.");
        ui::Click(w.cmdSave);
        EXPECT_TRUE(w.IsLoaded());
        ui::Click(w.cmdIgnore);
    });
    main.ShowClearPatient(QStringLiteral("999999"));
    // Searches for the empty number as well, because the admission box is empty and a faulty save
    // could have stored its row under either value.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM RADIOLOGY..tbRadioClearance WHERE IDNum IN ('', '999999')"), "0");
    EXPECT_EQ(clearanceAudits(), "");
}

// The clearance is sent before its audit row, so a failure at the audit row has to take back a
// clearance already written.
TEST_F(DischargeWindows, AClearanceFailingAtItsAuditRowStoresNothing)
{
    startInXRay();
    dialogs.OnShow<frmClearPatient>([&](frmClearPatient &w) {
        ui::Type(w.txtClearRemarks, "ok");
        // Set on the program's connection, the one the window saves through, and not on the test's
        // own.
        rows::FailAtStatement failing(common::Db(), "BUILD_FILE..spBuild_LogUserUpdate");
        dialogs.Answer("");
        ui::Click(w.cmdSave);
        EXPECT_TRUE(w.IsLoaded()); // the error shown, the window kept
        // Shows that the clearance had been sent once. The empty results below therefore come from
        // its being taken back, not from a save that stopped earlier.
        EXPECT_EQ(failing.texts.filter("spRadio_ClearPatientForDischarge").size(), 1);
        ui::Click(w.cmdIgnore);
    });
    cashier::ShowClearPatient(QStringLiteral("920001"));
    EXPECT_EQ(clearance("920001"), "");
    EXPECT_EQ(clearanceAudits(), "");
}

// With SetupLoginID on, Save asks for a log-in first, and the clearance belongs to whoever passes
// it. Both tries run in one window, so a refusal must not spoil the next attempt.
TEST_F(DischargeWindows, TheAdministratorGateNamesWhoIsRecorded)
{
    startInXRay();
    Prog.SetupLoginID = true;
    using KESTRA_User::frmUserLogin;
    dialogs.OnShow<frmClearPatient>([&](frmClearPatient &w) {
        ui::Type(w.txtClearRemarks, "gate");
        // Refused: nothing else is asked, nothing stored.
        dialogs.OnShow<frmUserLogin>([](frmUserLogin &login) { ui::Click(login.cmdCancel); });
        dialogs.Answer("Access denied!");
        ui::Click(w.cmdSave);
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_EQ(clearance("920001"), "");
        // Passed by the clerk: the clearance and its audit row are his.
        dialogs.OnShow<frmUserLogin>([](frmUserLogin &login) {
            ui::Type(login.txtEmployeeCode, "2001");
            ui::Type(login.txtPassword, "clerk");
            ui::Click(login.cmdOK);
        });
        dialogs.Answer("Patient has been cleared for discharge.");
        ui::Click(w.cmdSave);
        EXPECT_FALSE(w.IsLoaded());
    });
    cashier::ShowClearPatient(QStringLiteral("920001"));
    // Without the gate this would read 1001, the clerk the program was started with.
    EXPECT_EQ(clearance("920001"), "True|2001|gate");
    EXPECT_EQ(clearanceAudits(), "2001|XRAY|SAVE CLEARANCE OF PATIENT; IDNUM:920001");
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// The second clearer is told the patient was cleared meanwhile, by whom,
// and that nothing of his was stored; the window shows the first clearance
// and offers only Close; no audit row claims a second clearance.
TEST_F(DischargeWindows, ANoticeClearedMeanwhileElsewhereKeepsItsFirstClearance)
{
    startInXRay();
    // The stored procedure called directly below writes no audit row, so the list has to be the
    // same at the end.
    const QString audits = clearanceAudits();
    dialogs.OnShow<frmClearPatient>([&](frmClearPatient &w) {
        // The notice must have been loaded as open; otherwise the clearance that follows would not
        // be a change the window has yet to learn of.
        ASSERT_EQ(w.txtClearDate->Text(), "For clearing");
        // Another workstation clears the patient while this one shows the
        // notice open.
        exec("Radiology..spRadio_ClearPatientForDischarge '920001','XR','2001', 'cleared at the desk'");
        ui::Type(w.txtClearRemarks, "second");
        // The message continues with the time of the clearance, which the test cannot know. Only
        // the start is given here, and the ending is checked on the recorded text after the click.
        dialogs.Answer(
            "This patient was cleared for discharge at another workstation after this window opened "
            "it: cleared by (2001) Juan Dela Cruz on ");
        ui::Click(w.cmdSave);
        EXPECT_TRUE(
            dialogs.MessageTexts().last().endsWith(". Nothing was saved; your remarks were not stored."))
            << dialogs.MessageTexts().last().toStdString();
        EXPECT_EQ(w.txtClearedBy->Text(), "(2001) Juan Dela Cruz");
        EXPECT_NE(w.txtClearDate->Text(), "For clearing");
        // The box typed with "second" now shows the stored remark, so the clerk sees what really
        // holds.
        EXPECT_EQ(w.txtClearRemarks->Text(), "cleared at the desk");
        EXPECT_FALSE(w.cmdSave->Enabled());
        EXPECT_EQ(w.cmdIgnore->Caption(), "&Close");
        ui::Click(w.cmdIgnore);
    });
    cashier::ShowClearPatient(QStringLiteral("920001"));
    EXPECT_EQ(dialogs.Pending(), 0u);
    // A save that wrote over the first clearance would show 1001 and "second" here.
    EXPECT_EQ(clearance("920001"), "True|2001|cleared at the desk");
    EXPECT_EQ(clearanceAudits(), audits);
}

// A department button changes the section of the whole program, and what follows goes by it: the
// icons, the check for pending work, the clearance window's caption and the section the clearance
// is stored under.
TEST_F(DischargeWindows, DepartmentButtonsSwitchTheProgramsSection)
{
    frmMain &main = startInXRay();
    Prog.SetupUnifiedSections = true;
    dialogs.OnShow<frmDischargeNotice>([&](frmDischargeNotice &w) {
        QStringList shown;
        int ct = 0;
        for (int i = 1; i <= frmDischargeNotice::LastDepartment; ++i) {
            // Hidden buttons are passed over, and CT is found by its caption, so the test does not
            // depend on the position of a department.
            if (!w.optDepartment(i)->Visible()) continue;
            shown << w.optDepartment(i)->Caption();
            if (w.optDepartment(i)->Caption() == "CT") ct = i;
            if (w.optDepartment(i)->Caption() == "XR") {
                EXPECT_TRUE(w.optDepartment(i)->Value());
            }
        }
        EXPECT_TRUE(shown.contains("XR")) << shown.join(",").toStdString();
        ASSERT_GT(ct, 0) << shown.join(",").toStdString();
        EXPECT_EQ(w.optDepartment(ct)->ToolTipText(), "CT Scan");
        EXPECT_EQ(noticeRows(w).filter("920003").join(""),
                  "920003|O'CAMPO, TERESITA REYES|203|Nurse Villanueva|time|clear");
        ui::Click(w.optDepartment(ct));
        EXPECT_EQ(Prog.CurrentRevenueID, "CT");
        // Cleared in X-ray only.
        EXPECT_EQ(noticeRows(w).filter("920003").join(""),
                  "920003|O'CAMPO, TERESITA REYES|203|Nurse Villanueva|time|open");
        // The laboratory's work is X-ray's: in CT the patient may be picked.
        pick(w, "920002");
        EXPECT_FALSE(w.IsLoaded());
    });
    dialogs.OnShow<frmClearPatient>([&](frmClearPatient &w) {
        EXPECT_EQ(w.Caption(), "Charges under CTSCAN department.");
        dialogs.Answer("Patient has been cleared for discharge.");
        ui::Click(w.cmdSave);
    });
    ui::Click(main.btnDischargePatient);
    // Nothing stands after the last bar: a clearance without remarks is accepted and stored as
    // empty text, since a null would read as a dash.
    EXPECT_EQ(clearance("920002", "CT"), "True|1001|");
    EXPECT_EQ(clearance("920002"), "");
    // The section chosen stays current.
    EXPECT_EQ(Prog.CurrentRevenueID, "CT");
}

// A start-up whose patient search could not take the connection loads no
// characters: the discharge windows open and close all the same, and the
// notice poll is switched off and on as ever.
TEST_F(DischargeWindows, WithoutTheWizardTheWindowsStillOpen)
{
    // Has to be set before the start, because the characters are loaded, or left out, during
    // start-up.
    components::SetFault(QString::fromLatin1(Pondel::clsPatientSearch::ProgID),
                         components::Fault::ConnectReturnsFalse);
    frmMain &main = startInXRay();
    // Guards the premise: with the character loaded, the rest would prove nothing about its
    // absence.
    ASSERT_FALSE(main.Agent1.Loaded(QStringLiteral("merlin")));
    bool cleared = false;
    dialogs.OnShow<frmDischargeNotice>([&](frmDischargeNotice &w) {
        EXPECT_FALSE(main.tmrNotice->Enabled());
        pick(w, "920001");
    });
    dialogs.OnShow<frmClearPatient>([&](frmClearPatient &w) {
        EXPECT_FALSE(main.tmrNotice->Enabled());
        cleared = true;
        ui::Click(w.cmdIgnore);
    });
    ui::Click(main.btnDischargePatient);
    EXPECT_TRUE(cleared);
    // A failure at the missing character could have left the poll off, so it is checked once both
    // windows are closed.
    EXPECT_TRUE(main.tmrNotice->Enabled());
    EXPECT_TRUE(main.IsLoaded());
}

} // namespace

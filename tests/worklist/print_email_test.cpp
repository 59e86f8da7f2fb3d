// The worklist's printed list (copied into the print list of the
// workstation and user, rendered from the report file and read back from its
// PDF) and the refusals of its e-mail command.
#include "worklist_fixture.h"

#include "support/email_smtp_receiver.h"
#include "support/full_disk.h"
#include "support/report_text.h"

#include "app/hooks.h"
#include "common/reports.h"
#include "common/state.h"
#include "platform/report/report.h"
#include "platform/services/services.h"
#include "platform/settings/settings.h"
#include "worklist/frmstatuspatientlist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

using common::Prog;

class PrintEmailTest : public WorklistTest {
protected:
    PrintEmailTest()
    {
        app::InstallProgramHooks(); // the report viewer window among them
        platform::SetSettingsRoot(store.path());
        platform::SetProgramFolder(QStringLiteral(RAD_SOURCE_DIR "/runtime"));
        Prog.CurrentRevenueID = "XR";
        Prog.CurrentGtype = "2";
        Prog.RightPreviousFiles = true;
        Prog.RightPrintWorklist = true;
        Prog.HospitalName = "Quillmere Medical Center";
        Prog.HospitalAddress = "1 River Road";
        addSectionRequest({.requestNum = "X1", .section = "XR", .last = "SANTOS", .when = today("08:00:00")});
        addSectionRequest({.requestNum = "X2", .section = "XR", .last = "REYES", .when = today("09:00:00")});
        addSectionRequest({.requestNum = "X3",
                           .section = "XR",
                           .last = "ABAD",
                           .state = RequestState::Verified,
                           .when = today("07:00:00")});
    }
    // The row of a request in the worklist, or -1.
    static int rowOf(frmStatusPatientList &w, const QString &request)
    {
        for (int r = 1; r < w.grdRequest->Rows(); ++r)
            if (w.grdRequest->TextMatrix(r, worklist::ColAccession) == request) return r;
        return -1;
    }
    // Patient H5's verified CT result C5, charged for e-mailing it, with the
    // result report in a program folder of its own: the worklist, with CT
    // ticked, searched and C5 chosen, ready for Email.
    frmStatusPatientList &chooseResultToEmail()
    {
        QDir(program.path()).mkpath("Reports");
        EXPECT_TRUE(QFile::copy(QStringLiteral(RAD_SOURCE_DIR "/runtime/Reports/RadioResultx1"),
                                QDir(program.path()).filePath("Reports/RadioResultx1")));
        platform::SetProgramFolder(program.path());
        exec("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate) "
             "VALUES ('H5', 'TAN', 'LEA', 'C', 'F', '1975-02-03')");
        exec("INSERT INTO RADIOLOGY..tbRISPatientEmailAddresses (HospNum, EmailAddress, SortOrder) VALUES "
             "('H5', 'lea@mail.test', 1)");
        exec("INSERT INTO PASSWORD..tbPasswordMain (EmployeeID, LastName, FirstName, OriginalDepartment) "
             "VALUES ('E001', 'Cruz', 'Ana', 'IMG')");
        addSectionRequest({.requestNum = "C5",
                           .section = "CT",
                           .last = "TAN",
                           .state = RequestState::Verified,
                           .when = today("10:00:00"),
                           .hospNum = "H5",
                           .idNum = "200005OPD",
                           .item = "CT001",
                           .description = "CT Brain",
                           .email = "1"});
        Prog.RisSetting2 = true;
        Prog.RightEmailResult = true;
        Prog.RisSetting18 = "results@hospital.test";
        Prog.RisSetting17 = "Thank you.";
        Prog.SetupUnifiedSections = true;
        frmStatusPatientList &w = ui::Open<frmStatusPatientList>();
        for (int i = 1; i <= 11; ++i)
            if (w.chkRevenues(i)->Caption() == "CT" && w.chkRevenues(i)->Value() == 0)
                ui::Click(w.chkRevenues(i));
        ui::Press(w.grdRequest, platform::vbKeyF5);
        EXPECT_GT(rowOf(w, "C5"), 0);
        EXPECT_EQ(w.grdRequest->TextMatrix(rowOf(w, "C5"), worklist::ColIsRequestEmail), "1");
        ui::ClickCell(w.grdRequest, rowOf(w, "C5"), worklist::ColPatientName);
        return w;
    }
    // C5's sent mark.
    QString sentMark()
    {
        return scalar("SELECT isnull(isReleased, '') FROM RADIOLOGY..tbCTResult WHERE RequestNum = 'C5'");
    }

    QTemporaryDir store, out, program;
};

TEST_F(PrintEmailTest, PrintListFollowsTheFiltersAsTheyStandAndKeepsOtherWorkstationsRows)
{
    exec("INSERT INTO RADIOLOGY..tbRadio_PatientsMonitring (WorkStation, UserID, HospNum) VALUES ('OTHER', "
         "'E001', "
         "'H77')");
    frmStatusPatientList &w = ui::Open<frmStatusPatientList>();
    ui::Click(w.chkAllExams); // no status ticked: the pending requests
    const QString pdf = out.filePath("list.pdf");
    dialogs.AnswerInput("Report Title ", QString("Pending today"));
    dialogs.OnShow("frmReport", [&](platform::Form &viewer) {
        ASSERT_NE(common::CurrentReport(), nullptr);
        common::CurrentReport()->ExportToPdf(pdf);
        viewer.Unload();
    });
    ui::Click(w.cmdPrintGrid);
    EXPECT_EQ(w.optPending->Value(), 1);
    EXPECT_EQ(w.txtReportTitle->Text(), "Pending today");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadio_PatientsMonitring WHERE WorkStation = 'OTHER'"),
              "1");
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadio_PatientsMonitring WHERE WorkStation <> 'OTHER'"),
        "2");
    const QString text = reporttext::PdfText(pdf);
    EXPECT_TRUE(text.contains("Pending today")) << text.toStdString();
    EXPECT_TRUE(text.contains("Quillmere Medical Center"));
    EXPECT_TRUE(text.contains("Patient name, Z to A"));
    const qsizetype santos = text.indexOf("SANTOS, Ana M"), reyes = text.indexOf("REYES, Ana M");
    EXPECT_TRUE(santos >= 0 && reyes > santos) << text.toStdString();
    EXPECT_FALSE(text.contains("ABAD")); // verified: not pending
    EXPECT_FALSE(text.contains("H77"));

    // A second print replaces this workstation's list.
    dialogs.AnswerInput("Report Title ", std::nullopt); // cancelled: no title, the list still opens
    dialogs.OnShow("frmReport", [](platform::Form &viewer) { viewer.Unload(); });
    ui::Click(w.mnuPrintGrid);
    EXPECT_EQ(w.txtReportTitle->Text(), "");
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadio_PatientsMonitring WHERE WorkStation <> 'OTHER'"),
        "2");
}

TEST_F(PrintEmailTest, WithoutTheRightTheListCannotBePrinted)
{
    Prog.RightPrintWorklist = false;
    frmStatusPatientList &w = ui::Open<frmStatusPatientList>();
    EXPECT_FALSE(w.cmdPrintGrid->Enabled());
    EXPECT_FALSE(w.mnuPrintGrid->Enabled());
}

TEST_F(PrintEmailTest, EmailRefusesWhatIsNotVerified)
{
    Prog.RisSetting2 = true;
    Prog.RightEmailResult = true;
    frmStatusPatientList &w = ui::Open<frmStatusPatientList>();
    ASSERT_TRUE(w.cmdESend->Enabled());
    ASSERT_TRUE(w.chkForEmail->Visible());
    auto rowOf = [&](const QString &request) {
        for (int r = 1; r < w.grdRequest->Rows(); ++r)
            if (w.grdRequest->TextMatrix(r, worklist::ColAccession) == request) return r;
        return -1;
    };
    ui::ClickCell(w.grdRequest, rowOf("X1"), worklist::ColPatientName);
    dialogs.Answer("Unable to send. Request is not yet been verified.");
    ui::Click(w.cmdESend);
    // Verified without an e-mail charge and setting 21 off: nothing is sent
    // and nothing said.
    ui::ClickCell(w.grdRequest, rowOf("X3"), worklist::ColPatientName);
    ui::Click(w.cmdESend);
    EXPECT_EQ(dialogs.Messages().size(), 1u);
}

TEST_F(PrintEmailTest, EmailIsOffWithoutSetting2)
{
    frmStatusPatientList &w = ui::Open<frmStatusPatientList>();
    EXPECT_FALSE(w.cmdESend->Enabled());
    EXPECT_EQ(w.cmdESend->Caption(), "");
    EXPECT_FALSE(w.chkForEmail->Visible());
}

// A verified result with an e-mail charge goes to the local SMTP receiver
// from the worklist, encrypted, and is marked sent; the next list shows it
// released, and sending it again is allowed after the notice.
TEST_F(PrintEmailTest, EmailSendsAVerifiedResultOfAnotherSectionAndMarksItSent)
{
    SmtpReceiver receiver;
    receiver.UseAsMailServer();
    frmStatusPatientList &w = chooseResultToEmail();
    ui::Click(w.cmdESend);
    EXPECT_TRUE(dialogs.Messages().empty()) << dialogs.MessageTexts().join(" | ").toStdString();
    ASSERT_EQ(receiver.mails().size(), 1u);
    EXPECT_EQ(receiver.mails()[0].recipients, QStringList({"lea@mail.test"}));
    EXPECT_TRUE(receiver.mails()[0].encrypted);
    EXPECT_EQ(Prog.CurrentRevenueID, "CT"); // the send works in the request's section
    EXPECT_EQ(sentMark(), "1");

    ui::Press(w.grdRequest, platform::vbKeyF5);
    ASSERT_GT(rowOf(w, "C5"), 0);
    EXPECT_EQ(w.grdRequest->TextMatrix(rowOf(w, "C5"), worklist::ColStatusText), "Released");
    ui::ClickCell(w.grdRequest, rowOf(w, "C5"), worklist::ColPatientName);
    dialogs.Answer("Result already been sent");
    ui::Click(w.cmdESend);
    EXPECT_EQ(receiver.mails().size(), 2u);
}

// The department's mail log-in was put in RIS.ini by hand, the file left
// readable by all (umask 022, an editor's copy). The clerk e-mails a result:
// she is told once that others may read the password, and the mail goes
// (again at her second Email, not told again); the PDF of the patient's
// result the program keeps is readable by her alone, in a folder no other
// user may enter.
TEST_F(PrintEmailTest, APasswordOthersMayReadIsToldOnceAndThePatientsPdfIsTheUsersAlone)
{
    SmtpReceiver receiver;
    receiver.UseAsMailServer();
    platform::SaveSettings("RIS", "Email", {{"SmtpUser", "results"}, {"SmtpPassword", "s3cret-pass"}});
    const QString ris = QDir(store.path()).filePath("RIS.ini");
    ASSERT_EQ(QFileInfo(ris).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    ASSERT_TRUE(QFile::setPermissions(ris, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                               QFile::ReadOther));
    const mode_t umaskBefore = ::umask(022);
    frmStatusPatientList &w = chooseResultToEmail();
    dialogs.Answer(QStringLiteral("The settings file %1 holds a password (SmtpPassword) that other users of "
                                  "this computer may read.")
                       .arg(ris));
    ui::Click(w.cmdESend);
    dialogs.Answer("Result already been sent");
    ui::Click(w.cmdESend);
    ::umask(umaskBefore);
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(dialogs.Messages().size(), 2u) << dialogs.MessageTexts().join(" | ").toStdString();
    ASSERT_EQ(receiver.mails().size(), 2u);
    EXPECT_EQ(sentMark(), "1");
    const QString folder = QDir(program.path()).filePath("Results_PDF");
    const QString pdf = folder + "/H5_CTC5.pdf";
    EXPECT_EQ(QFileInfo(pdf).permissions(),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    EXPECT_EQ(QFileInfo(folder).permissions() &
                  (QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther),
              QFile::Permissions());
}

// The result's PDF cannot be written whole: its folder is on a full disk,
// or its file is /dev/full. Email tells the export's failure in its words
// ("EXPORT ERROR : ", "Report Export Error. ") naming the file and the
// cause, sends nothing, marks nothing sent and leaves no PDF.
TEST_F(PrintEmailTest, AResultWhosePdfCannotBeWrittenIsNeitherSentNorMarked)
{
    SmtpReceiver receiver;
    receiver.UseAsMailServer();
    frmStatusPatientList &w = chooseResultToEmail();
    const QString folder = QDir(program.path()).filePath("Results_PDF");
    const QString pdf = folder + "/H5_CTC5.pdf";
    for (const bool device : {false, true}) {
        SCOPED_TRACE(device ? "/dev/full" : "a full disk");
        QDir(folder).removeRecursively();
        FullDisk full(folder);
        if (device) {
            ASSERT_TRUE(QFile::link("/dev/full", pdf));
        }
        dialogs.Answer(
            QStringLiteral("EXPORT ERROR : \r\nReport Export Error. The file %1 could not be written: "
                           "the disk holding %2 is full.")
                .arg(pdf, device ? QStringLiteral("/dev") : folder));
        ui::Click(w.cmdESend);
        EXPECT_EQ(dialogs.Pending(), 0u);
        ASSERT_FALSE(dialogs.Messages().empty()) << "nothing was told";
        EXPECT_EQ(dialogs.Messages().back().icon, platform::MsgIcon::Critical);
        EXPECT_TRUE(receiver.mails().empty());
        EXPECT_EQ(sentMark(), "");
        EXPECT_FALSE(QFileInfo(pdf).exists() || QFileInfo(pdf).isSymLink()) << "a PDF was left";
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
    EXPECT_TRUE(QFileInfo::exists("/dev/full") && !QFileInfo("/dev/full").isFile());
}

// Mail servers that misbehave, or a man in the middle who makes one seem
// to. The log-in and the patient's result never go in clear; a message the
// server did not take, or may or may not have taken, leaves the result
// unmarked; and the clerk reads what happened. The log-in is set, so that
// a server offering no encryption would be handed the password.
TEST_F(PrintEmailTest, AMailServerThatMisbehavesGetsNothingInClearAndTheResultStaysUnmarked)
{
    const struct {
        const char *what;
        SmtpBehaviour behaviour;
        const char *told; // after "The mail server 127.0.0.1:<port> "
        bool kept;        // the receiver kept the message
    } cases[] = {
        {"no encryption offered", SmtpBehaviour::NoEncryption,
         "offers no encryption (STARTTLS): a result is sent encrypted or not at all, and nothing was sent. "
         "(Object Reference KestraClass_DLL)",
         false},
        {"encryption refused", SmtpBehaviour::RefusesEncryption,
         "refused to encrypt the connection (454 4.7.0 TLS not available): nothing was sent. (Object "
         "Reference KestraClass_DLL)",
         false},
        {"the recipient refused", SmtpBehaviour::RefusesRecipient, nullptr, false},
        {"the message refused after it was sent", SmtpBehaviour::RefusesAfterMessage, nullptr, false},
        {"the message taken and never answered", SmtpBehaviour::SilentAfterMessage,
         "took the whole message but did not answer within 3 seconds: it may have been delivered. The result "
         "is not marked sent; make sure the patient has not received it before sending it again. (Object "
         "Reference KestraClass_DLL)",
         true},
    };
    const QString refusedWords[] = {
        QStringLiteral("The mail server did not take the message: it answered \"550 5.1.1 Recipient address "
                       "rejected: User unknown\". (Object Reference KestraClass_DLL)"),
        QStringLiteral("The mail server did not take the message: it answered \"451 4.3.0 Temporary failure, "
                       "try again later\". (Object Reference KestraClass_DLL)"),
    };
    frmStatusPatientList *w = nullptr;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SmtpReceiver receiver(c.behaviour);
        receiver.UseAsMailServer();
        platform::SaveSettings(
            "RIS", "Email",
            {{"SmtpUser", "results"}, {"SmtpPassword", "s3cret-pass"}, {"SmtpAnswerSeconds", "3"}});
        if (!w) w = &chooseResultToEmail();
        const QString told =
            c.told ? QStringLiteral("The mail server %1 ").arg(receiver.address()) + QString::fromUtf8(c.told)
                   : refusedWords[c.behaviour == SmtpBehaviour::RefusesRecipient ? 0 : 1];
        dialogs.Answer(told);
        ui::Click(w->cmdESend);
        EXPECT_EQ(dialogs.Pending(), 0u);
        ASSERT_FALSE(dialogs.Messages().empty()) << "nothing was told";
        EXPECT_EQ(dialogs.Messages().back().icon, platform::MsgIcon::Critical);
        EXPECT_EQ(sentMark(), "");
        EXPECT_EQ(receiver.mails().size(), c.kept ? 1u : 0u);
        for (const ReceivedMail &m : receiver.mails())
            EXPECT_TRUE(m.encrypted);
        // Nothing but the greeting and the request to encrypt went in clear.
        const QByteArray clear = receiver.clearText();
        EXPECT_FALSE(clear.contains("AUTH")) << clear.toStdString();
        EXPECT_FALSE(clear.contains("Patient Name")) << clear.toStdString();
        EXPECT_FALSE(clear.contains("MAIL FROM")) << clear.toStdString();
    }
}

// Addresses another program of the hospital wrote, each with a control
// character, stored beside the patient's good one: Email tells the clerk
// which address and which character, the mail server hears nothing (no
// command, so no recipient added and no header slipped in), and the result
// stays unmarked.
TEST_F(PrintEmailTest, AnAddressHoldingAControlCharacterIsToldAndNothingReachesTheMailServer)
{
    SmtpReceiver receiver;
    receiver.UseAsMailServer();
    frmStatusPatientList &w = chooseResultToEmail();
    const struct {
        const char *what;
        QString stored, shown, character;
    } cases[] = {
        {"a line break and a header", QStringLiteral("patient@example.org\r\nBcc: spy@example.net"),
         QStringLiteral("patient@example.org[CR][LF]Bcc: spy@example.net"), QStringLiteral("[CR]")},
        {"a bare line feed", QStringLiteral("patient@example.org\nBcc: spy@example.net"),
         QStringLiteral("patient@example.org[LF]Bcc: spy@example.net"), QStringLiteral("[LF]")},
        {"a second recipient", QStringLiteral("x@y.org\r\nRCPT TO:<other@example.net>"),
         QStringLiteral("x@y.org[CR][LF]RCPT TO:<other@example.net>"), QStringLiteral("[CR]")},
        {"a NUL", QString(), QStringLiteral("patient@example.org[NUL]spy@example.net"),
         QStringLiteral("[NUL]")},
        {"a tab", QStringLiteral("patient@example.org\tspy@example.net"),
         QStringLiteral("patient@example.org[TAB]spy@example.net"), QStringLiteral("[TAB]")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM RADIOLOGY..tbRISPatientEmailAddresses WHERE SortOrder = 2");
        exec(QStringLiteral(
                 "INSERT INTO RADIOLOGY..tbRISPatientEmailAddresses (HospNum, EmailAddress, SortOrder) "
                 "VALUES ('H5', %1, 2)")
                 // (A literal cannot carry a NUL: the server's CHAR(0) does.)
                 .arg(c.stored.isNull()
                          ? QStringLiteral("'patient@example.org' + CHAR(0) + 'spy@example.net'")
                          : platform::SqlLiteral(c.stored)));
        dialogs.Answer(
            QStringLiteral("The recipient's address \"%1\" holds a control character (%2), which no "
                           "e-mail address may hold: nothing was sent. (Object Reference KestraClass_DLL)")
                .arg(c.shown, c.character));
        ui::Click(w.cmdESend);
        EXPECT_EQ(dialogs.Pending(), 0u);
        ASSERT_FALSE(dialogs.Messages().empty()) << "nothing was told";
        EXPECT_EQ(dialogs.Messages().back().icon, platform::MsgIcon::Critical);
        EXPECT_EQ(sentMark(), "");
    }
    EXPECT_EQ(receiver.commands(), std::vector<QByteArray>());
    EXPECT_TRUE(receiver.mails().empty());
}

// The list showed a verified result; at another workstation it was then
// withdrawn ("Verified Result Cancellation"), and for one request a new
// draft was typed. Email sends neither the patient nor the service anything,
// marks nothing sent, says the request is not verified and lists it again
// as it now stands.
TEST_F(PrintEmailTest, EmailSendsNothingOfAResultWithdrawnSinceTheListWasLoaded)
{
    SmtpReceiver receiver;
    QTemporaryDir program;
    QDir(program.path()).mkpath("Reports");
    ASSERT_TRUE(QFile::copy(QStringLiteral(RAD_SOURCE_DIR "/runtime/Reports/RadioResultx1"),
                            QDir(program.path()).filePath("Reports/RadioResultx1")));
    platform::SetProgramFolder(program.path());
    receiver.UseAsMailServer();
    exec("INSERT INTO PASSWORD..tbPasswordMain (EmployeeID, LastName, FirstName, OriginalDepartment) VALUES "
         "('E001', 'Cruz', 'Ana', 'IMG')");
    Prog.RisSetting18 = "results@hospital.test";
    Prog.RisSetting17 = "Thank you.";
    exec("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate) "
         "VALUES ('H5', 'TAN', 'LEA', 'C', 'F', '1975-02-03')");
    exec("INSERT INTO RADIOLOGY..tbRISPatientEmailAddresses (HospNum, EmailAddress, SortOrder) VALUES "
         "('H5', 'lea@mail.test', 1)");
    const struct {
        const char *request;
        const char *afterwards; // what the other workstation leaves
        const char *listed;     // the list's status text once searched again
    } cases[] = {
        {"X6", "DELETE FROM RADIOLOGY..tbXRResult WHERE RequestNum = 'X6'", "Pending"},
        {"X7",
         "UPDATE RADIOLOGY..tbXRResult SET VerifyDate = NULL, verifiedby = NULL, Interpretation = 'Not yet "
         "read: draft' WHERE RequestNum = 'X7'",
         "Draft"},
    };
    for (const auto &c : cases)
        addSectionRequest({.requestNum = c.request,
                           .section = "XR",
                           .last = "TAN",
                           .state = RequestState::Verified,
                           .when = today("10:00:00"),
                           .hospNum = "H5",
                           .idNum = "200005OPD",
                           .item = "XR001",
                           .description = "Chest PA",
                           .email = "1"});
    Prog.RisSetting2 = true;
    Prog.RightEmailResult = true;
    frmStatusPatientList &w = ui::Open<frmStatusPatientList>();
    auto rowOf = [&](const QString &request) {
        for (int r = 1; r < w.grdRequest->Rows(); ++r)
            if (w.grdRequest->TextMatrix(r, worklist::ColAccession) == request) return r;
        return -1;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.request);
        ASSERT_GT(rowOf(c.request), 0);
        ASSERT_EQ(w.grdRequest->TextMatrix(rowOf(c.request), worklist::ColStatusText), "Verified");
        ui::ClickCell(w.grdRequest, rowOf(c.request), worklist::ColPatientName);
        exec(c.afterwards);
        dialogs.Answer("Unable to send. Request is not yet been verified.");
        ui::Click(w.cmdESend);
        EXPECT_EQ(dialogs.Pending(), 0u);
        ASSERT_GT(rowOf(c.request), 0);
        EXPECT_EQ(w.grdRequest->TextMatrix(rowOf(c.request), worklist::ColStatusText), c.listed);
    }
    EXPECT_EQ(receiver.mails().size(), 0u);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbXRResult WHERE RequestNum IN ('X6', 'X7') AND "
                     "isReleased IS NOT NULL"),
              "0");
}

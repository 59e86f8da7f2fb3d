// E-mailing a verified result: staged, exported as a PDF, sent over SMTP to
// a receiver on the loopback address, and marked as sent.
#include "support/email_smtp_receiver.h"
#include "support/mail_reader.h"
#include "support/program_fixture.h"

#include "common/clsfunction.h"
#include "common/result_email.h"
#include "platform/services/services.h"
#include "platform/settings/settings.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using common::Prog;

// Each TEST_F here starts from one complete X-ray result: patient H1, request R1 with its result
// row, three doctors, three stored addresses, and the sender and closing text set in Prog. The
// tests run SendPatientResult on it and read the effect from the mails the receiver took, the
// exported PDF, the staged row and the isReleased column.
class EmailTest : public ProgramTest {
protected:
    EmailTest()
    {
        // The temporary folder starts empty, so the report file has to be copied into its Reports
        // folder before a result can be exported. The PDF ends up under the same folder.
        platform::SetProgramFolder(program.path());
        QDir(program.path()).mkpath("Reports");
        QFile::copy(QStringLiteral(RAD_SOURCE_DIR "/runtime/Reports/RadioResultx1"),
                    QDir(program.path()).filePath("Reports/RadioResultx1"));
        // The settings root moves before the receiver makes itself the mail server, so that entry
        // lands in the temporary store and a test can delete it freely.
        platform::SetSettingsRoot(store.path());
        receiver.UseAsMailServer();

        exec("INSERT INTO RADIOLOGY..tbRadiologyRevenues (RevenueID, Gtype, RequestTableName, "
             "resultTableName) "
             "VALUES ('XR', 2, 'tbXRRequest', 'tbXRResult')");
        exec(
            "INSERT INTO RADIOLOGY..tbXRRequest (RequestNum, HospNum, IdNum, Description, TransDate, RoomID, "
            "RequestDoctorCode, RefNum) VALUES ('R1', 'H1', '100234', 'CHEST PA', '2026-12-09 10:15:00', "
            "'RM12', "
            "'D01', 'CS-5001')");
        // The doubled quotes are SQL escapes: the stored text has backticks around normal and
        // single quotes around clear. Both kinds are needed to show that staging turns the single
        // quotes into backticks and leaves the others alone.
        exec("INSERT INTO RADIOLOGY..tbXRResult (RequestNum, HospNum, Idnum, Interpretation, ResultDate, "
             "RadCode, "
             "CoRadiologist1) VALUES ('R1', 'H1', '100234', 'Heart `normal`, lungs ''clear''.', "
             "'2026-12-10 09:00:00', 'D02', 'D03')");
        exec("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, Lastname, Firstname, Middlename) VALUES "
             "('D01', 'Santos', 'Rita', 'M'), ('D02', 'Lim', 'Paolo', 'G'), ('D03', 'Uy', 'Carla', 'T')");
        // Sex and civil status are stored as the codes F and 2, and the zip code is empty, so the
        // staged row shows how each of these is turned into text.
        exec("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, "
             "CivilStatus, HouseStreet, Town, Province, ZipCode, TelNum) VALUES ('H1', 'CRUZ', 'ANA', 'B', "
             "'F', "
             "'1980-05-01', '2', '12 Mabini St', 'Port Alder', 'Alder', '', '555-0101')");
        // The rows go in as b, a, c with SortOrder 2, 1, 3, so a recipient list in insertion order
        // would fail the test.
        exec("INSERT INTO RADIOLOGY..tbRISPatientEmailAddresses (HospNum, EmailAddress, SortOrder) VALUES "
             "('H1', 'b@mail.test', 2), ('H1', 'a@mail.test', 1), ('H1', 'c@mail.test', 3)");

        Prog.CurrentRevenueID = "XR";
        Prog.CurrentGtype = "2";
        Prog.CurrentResultTable = "tbXRResult";
        Prog.CurrentModuleMode = "X-RAY";
        Prog.HospitalName = "Quillmere Medical Center";
        Prog.RisSetting18 = "results@hospital.test";
        Prog.RisSetting17 = "Thank you for choosing us.";
    }
    // Both roots are global to the process. This body runs before the members are destroyed, so
    // they are reset while the temporary directories still exist and no later test inherits a
    // deleted path.
    ~EmailTest() override
    {
        platform::SetProgramFolder({});
        platform::SetSettingsRoot({});
    }
    // NULL is turned into a visible marker, which keeps a result that was not marked apart from
    // one holding an empty text.
    QString released() { return scalar("SELECT isnull(isReleased, '<null>') FROM RADIOLOGY..tbXRResult"); }
    // The file name joins the hospital number, an underscore, the section code and the request
    // number: H1, XR and R1 give H1_XRR1.pdf.
    QString pdf() const { return QDir(program.path()).filePath("Results_PDF/H1_XRR1.pdf"); }

    // A new fixture object is built for each test, so the count of received mails starts at zero
    // every time.
    SmtpReceiver receiver;
    QTemporaryDir program, store;
};

// One send is followed from end to end: the SMTP envelope, the raw message, the message as parsed
// by a mail reader, the release mark and finally the staged row.
TEST_F(EmailTest, ResultArrivesWithItsPdfAndIsMarkedSent)
{
    ModFunc::SendPatientResult("2", "H1", "R1", "100234", true);
    EXPECT_TRUE(dialogs.Messages().empty()) << dialogs.MessageTexts().join(" | ").toStdString();

    const auto mails = receiver.mails();
    // This must be an ASSERT, because the next line indexes the first mail.
    ASSERT_EQ(mails.size(), 1u);
    const ReceivedMail &m = mails[0];
    EXPECT_EQ(m.from, "results@hospital.test");
    EXPECT_EQ(m.recipients, QStringList({"a@mail.test", "b@mail.test", "c@mail.test"})); // SortOrder order
    const QString text = QString::fromUtf8(m.data);
    EXPECT_TRUE(text.contains("Subject: Email Result of CRUZ, ANA B - [CHEST PA]"))
        << text.left(600).toStdString();
    // The values follow the order of the names: R1 for REQ, 100234 for ID, H1 for HN and XR for
    // DE. The check ends there, so the value for UID is left open.
    EXPECT_TRUE(text.contains("X-RIS-Tag: |REQ,ID,HN,DE,UID|R1|100234|H1|XR"));
    // The verification date is the ResultDate, 2026-12-10, printed month first. The request's own
    // date would have given 12/09/2026.
    EXPECT_TRUE(
        text.contains("Patient Name: CRUZ, ANA B\r\n\r\nVerification Date: 12/10/2026\r\n"
                      "Department: X-RAY\r\nProcedure Name: CHEST PA\r\n\r\n\r\nThank you for choosing us."));

    // As a mail reader reads it: dated, identified, its text and the
    // exported file, whole.
    const auto read = mailreader::Read({m.data});
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].defects, QStringList());
    EXPECT_EQ(read[0].field("Subject"), "Email Result of CRUZ, ANA B - [CHEST PA]");
    EXPECT_EQ(read[0].field("To"), "a@mail.test, b@mail.test, c@mail.test");
    EXPECT_TRUE(read[0].date.isValid()) << read[0].field("Date").toStdString();
    // The left part may be any text without spaces, brackets or a second @, since it differs
    // between mails. The domain has to be that of the sender address.
    EXPECT_TRUE(
        QRegularExpression("^<[^<>@\\s]+@hospital\\.test>$").match(read[0].field("Message-ID")).hasMatch())
        << read[0].field("Message-ID").toStdString();
    ASSERT_EQ(read[0].parts.size(), 2u);
    EXPECT_EQ(read[0].parts[0].type, "text/plain");
    EXPECT_EQ(
        QString::fromUtf8(read[0].parts[0].content).replace("\r\n", "\n"),
        "Patient Name: CRUZ, ANA B\n\nVerification Date: 12/10/2026\nDepartment: X-RAY\nProcedure Name: "
        "CHEST PA\n\n\nThank you for choosing us.");
    EXPECT_EQ(read[0].parts[1].type, "application/pdf");
    EXPECT_EQ(read[0].parts[1].filename, "H1_XRR1.pdf");
    QFile file(pdf());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The signature check comes first because the comparison below would also pass if the file and
    // the attachment were the same wrong content.
    EXPECT_TRUE(read[0].parts[1].content.startsWith("%PDF"));
    EXPECT_EQ(read[0].parts[1].content, file.readAll());

    EXPECT_EQ(released(), "1");
    // The staged row holds backticks only; the address stops at the street
    // when there is no zip code.
    platform::Recordset staged = db->Execute("SELECT * FROM RADIOLOGY..tbRadioResult");
    ASSERT_FALSE(staged.Eof());
    EXPECT_EQ(staged.Text("Interpretation"), "Heart `normal`, lungs `clear`.");
    EXPECT_EQ(staged.Text("Address"), "12 Mabini St, ");
    EXPECT_EQ(staged.Text("CivilStatus"), "Married");
    EXPECT_EQ(staged.Text("Sex"), "FEMALE");
    // The two doctor names are built differently: the requesting doctor has the last name first,
    // the co-radiologist the first name first.
    EXPECT_EQ(staged.Text("RequestDoctor"), "Santos, Rita M");
    EXPECT_EQ(staged.Text("CoRadiologist1"), "Carla T Uy");
    EXPECT_EQ(staged.Text("UserID"), "AdminEmail");
}

// The last argument does not decide whether the mail goes out, only the mark left behind: true
// gives 1, false gives 2.
TEST_F(EmailTest, NotRequestedMarksTwo)
{
    ModFunc::SendPatientResult("2", "H1", "R1", "100234", false);
    EXPECT_EQ(receiver.mails().size(), 1u);
    EXPECT_EQ(released(), "2");
}

// Three causes are tried in turn, each with its own message. None of them may send a mail or touch
// the release mark, which is checked once at the end for all three.
TEST_F(EmailTest, StopsWithAClearMessageWithoutRecipientSenderOrServer)
{
    Prog.RisSetting18.clear();
    dialogs.Answer("Please contact IT System Administrator for Sender/Subject/Body Message Defaults.");
    ModFunc::SendPatientResult("2", "H1", "R1", "100234", true);

    // The sender is put back so that the missing server is the only cause left.
    Prog.RisSetting18 = "results@hospital.test";
    platform::DeleteSetting("RIS", "Email");
    dialogs.Answer("No mail server is set (RIS, Email, SmtpServer).. (Object Reference KestraClass_DLL)");
    ModFunc::SendPatientResult("2", "H1", "R1", "100234", true);

    // The mail server is still unset here, so the message also shows that missing addresses are
    // reported ahead of a missing server.
    exec("DELETE FROM RADIOLOGY..tbRISPatientEmailAddresses");
    dialogs.Answer("Patient email address not found.");
    ModFunc::SendPatientResult("2", "H1", "R1", "100234", true);

    EXPECT_TRUE(receiver.mails().empty());
    EXPECT_EQ(released(), "<null>");
}

// Each call changes one key, first the patient and then the request, so that each lookup fails on
// its own and names itself in the message.
TEST_F(EmailTest, MissingPatientOrResultIsReported)
{
    dialogs.Answer("Patient information not Found. (Ref : spRadio_PatientInfo)");
    ModFunc::SendPatientResult("2", "H9", "R1", "100234", true);
    dialogs.Answer("Patient Result information not Found. (Ref : spRadio_InquiryResult)");
    ModFunc::SendPatientResult("2", "H1", "R9", "100234", true);
    EXPECT_TRUE(receiver.mails().empty());
    EXPECT_FALSE(QFile::exists(pdf()));
}

// The table asks for exactly one @ with text before it, and a dot in the domain that is neither
// its first nor its last character. Double dots, spaces, quotes, commas, semicolons and control
// characters are refused, while a letter outside ASCII such as é is accepted.
TEST(ValidEmail, AddressRules)
{
    struct Case {
        QString address;
        bool valid;
    };
    // The NUL is appended as a QChar because a plain string literal would be cut off at it. The
    // 0x85 row covers the control characters above ASCII.
    const Case cases[] = {
        {"ana.cruz@mail.hospital.org", true},
        {"a@b.c", true},
        {"first.last@x.io", true},
        {"", false},
        {"@mail.org", false},
        {"ana@@mail.org", false},
        {"ana@mail@org.com", false},
        {"ana@.mail.org", false},
        {"ana@mailorg", false},
        {"ana@mail.", false},
        {"ana..cruz@mail.org", false},
        {"ana cruz@mail.org", false},
        {"o'neil@mail.org", false},
        {"\"ana\"@mail.org", false},
        {"ana,b@mail.org", false},
        {"ana@mail.org;", false},
        // A control character would end the mail server's command.
        {"patient@example.org\nRSET", false},
        {"patient@example.org\r\nBcc: spy@example.net", false},
        {"ana@mail.org\t", false},
        {QStringLiteral("ana@mail.org") + QChar(0), false},
        {"ana@mail.org\x7f", false},
        {QStringLiteral("ana@mail.org") + QChar(0x85), false},
        {QStringLiteral("josé@correo.org"), true},
    };
    clsFunction fn;
    for (const Case &c : cases)
        EXPECT_EQ(fn.ValidEmail(c.address), c.valid) << c.address.toStdString();
}

// The exam date staged for the e-mailed result is the result's own, not the
// request's day.
TEST_F(EmailTest, TheResultsExamDateIsStaged)
{
    // The request is dated 2026-12-09 10:15 and the result 2026-12-10 09:00, so a staged
    // 12/10/2026 08:40:00 can only come from ExamDate.
    exec("UPDATE RADIOLOGY..tbXRResult SET ExamDate = '2026-12-10 08:40:00' WHERE RequestNum = 'R1'");
    ModFunc::SendPatientResult("2", "H1", "R1", "100234", true);
    EXPECT_EQ(scalar("SELECT ExamDate FROM RADIOLOGY..tbRadioResult"), "12/10/2026 08:40:00");
}

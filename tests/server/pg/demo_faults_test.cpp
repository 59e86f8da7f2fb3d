// Bad input and two workstations at once on the department server, through
// the program's own code on the demo department (built once for the suite):
// log-in and pick-list texts made to break the statement stay values, and
// two radiologists verifying one result take turns, the later one told of
// the earlier one's text and losing nothing typed; a result withdrawn at one
// workstation is not stored again from a window another opened before.

#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "components/currentuser.h"
#include "lookups/codesearch_component.h"
#include "lookups/frmpatientlistopd.h"
#include "lookups/frmsearch.h"
#include "lookups/radiosearch_component.h"
#include "platform/forms/keys.h"
#include "platform/richtext/rtf_codec.h"
#include "platform/services/services.h"
#include "platform/settings/settings.h"
#include "results/frmrequestnumentry.h"
#include "results/frmresultentry.h"
#include "results/result_services.h"
#include "server/connection/pg_connection.h"
#include "server/pg/schema.h"
#include "server/pg/session.h"
#include "support/dialog_script.h"
#include "support/pg_test.h"
#include "support/program_fixture.h"
#include "support/ui.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

using common::Prog;

namespace {

// Texts typed to end the statement's quoted value and run one's own.
const QStringList Injections = {
    QStringLiteral("' OR '1'='1"),
    QStringLiteral("x' OR 1=1 --"),
    QStringLiteral("'; DROP TABLE PASSWORD..tbPasswordMain; --"),
    QStringLiteral("\\'; DELETE FROM PATIENT_DATA..tbMaster; --"),
    QStringLiteral("O\\'Neil\\"),
    QStringLiteral("%' OR LastName LIKE '%"),
};

class PgDemoFaults : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        database_ = new pgtest::Database;
        server::pg::createDepartment(database_->settings(), true);
    }
    static void TearDownTestSuite()
    {
        delete database_;
        database_ = nullptr;
    }
    void SetUp() override
    {
        ResetProgram();
        db = connect();
        logIn(db);
        Prog.CurrentEmployeeCode = QStringLiteral("3001");
        Prog.RightVerifyResult = true;
        ModFunc::LoadUserSections(true);
        StoredProcs::SelectSection(QStringLiteral("XR"));
        platform::SetSettingsRoot(settings.path());
        platform::SetProgramFolder(QStringLiteral(RAD_SOURCE_DIR "/runtime"));
    }
    void TearDown() override
    {
        platform::DestroyAllForms();
        ResetProgram();
    }

    static std::shared_ptr<server::PgConnection> connect()
    {
        auto c = std::make_shared<server::PgConnection>(database_->settings());
        c->Open();
        return c;
    }
    // The radiologist Dr. Maria Santos (3001) at the workstation of `c`.
    static void logIn(const std::shared_ptr<server::PgConnection> &c)
    {
        common::SetUserSession(std::make_shared<common::FixedUserSession>(c, QStringLiteral("3001")));
    }
    QString scalar(const QString &sql)
    {
        platform::Recordset rs = db->Execute(sql);
        return rs.Eof() ? QString() : rs.Text(0);
    }
    // What an injection could change or reveal, counted.
    QString guarded()
    {
        QStringList counts;
        for (const char *table :
             {"PASSWORD..tbPasswordMain", "PATIENT_DATA..tbMaster", "PATIENT_DATA..tbOutPatient",
              "RADIOLOGY..tbRadiologyRequests", "BUILD_FILE..tbUserLog"})
            counts << scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table));
        return counts.join(QLatin1Char('|'));
    }
    static QString plainOf(const QString &rtf)
    {
        QTextDocument doc;
        platform::rtf::read(QString(rtf).replace(QLatin1Char('`'), QLatin1Char('\'')), &doc);
        return doc.toPlainText().trimmed();
    }
    QString storedText(const QString &request)
    {
        return plainOf(
            scalar("SELECT Interpretation FROM RADIOLOGY..tbXRResult WHERE RequestNum = '" + request + "'"));
    }
    QStringList versionTexts(const QString &request)
    {
        QStringList texts;
        for (platform::Recordset rs = db->Execute("SELECT Interpretation FROM RADIOLOGY..tbXrResultHistory "
                                                  "WHERE RequestNum = '" +
                                                  request + "' ORDER BY Version");
             !rs.Eof(); rs.MoveNext())
            texts << plainOf(rs.Text(0));
        return texts;
    }
    // Opens a request of Joy Miranda (H009504) as the worklist does.
    static frmResultEntry *open(const QString &request, const QString &status)
    {
        results::OpenRequest r;
        r.requestNum = request;
        r.revenueId = QStringLiteral("XR");
        r.gtype = QStringLiteral("2");
        r.hospNum = QStringLiteral("H009504");
        r.status = status;
        return results::OpenResultEntryWindow(r);
    }

    static inline pgtest::Database *database_ = nullptr;
    std::shared_ptr<server::PgConnection> db;
    QTemporaryDir settings;
    ScriptedDialogs dialogs;
};

// --- Bad input -------------------------------------------------------------------------------

TEST_F(PgDemoFaults, TheConnectionTakesBackslashesAsPlainCharacters)
{
    EXPECT_EQ(db->session()->link().exec(QStringLiteral("SHOW standard_conforming_strings")).rows.at(0).at(0),
              QStringLiteral("on"));
    // A backslash before the closing apostrophe does not hide it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT 'back\\' + 'slash'")), QStringLiteral("back\\slash"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ") + platform::SqlLiteral(QStringLiteral("O\\'Neil\\"))),
              QStringLiteral("O\\'Neil\\"));
}

TEST_F(PgDemoFaults, LogInWithTextsMadeToBreakTheStatementIsRefusedAndChangesNothing)
{
    const QString before = guarded();
    for (const QString &text : Injections) {
        SCOPED_TRACE(text.toStdString());
        const QString img = QStringLiteral("IMG");
        EXPECT_FALSE(KESTRA_User::CheckLogin(*db, text, QStringLiteral("admin"), img));
        EXPECT_FALSE(KESTRA_User::CheckLogin(*db, QStringLiteral("1001"), text, img));
        EXPECT_FALSE(KESTRA_User::CheckLogin(*db, QStringLiteral("1001") + text, text, img));
        EXPECT_FALSE(KESTRA_User::CheckLogin(*db, text, text, text));
        EXPECT_EQ(guarded(), before);
    }
    // The stored log-ins still work, and only with their own passwords.
    EXPECT_TRUE(
        KESTRA_User::CheckLogin(*db, QStringLiteral("1001"), QStringLiteral("admin"), QStringLiteral("IMG")));
    EXPECT_FALSE(
        KESTRA_User::CheckLogin(*db, QStringLiteral("1001"), QStringLiteral("clerk"), QStringLiteral("IMG")));
}

// The patient list of the radiology search (registered out-patients, by
// surname): a name that matches lists its patients; a text made to break
// the statement lists none and raises no message.
TEST_F(PgDemoFaults, PatientListTakesTypedTextAsAName)
{
    Dunmer::clsRadioSearch search;
    search.Initialize_Classes();
    search.RevenueID = QStringLiteral("XR");
    search.SectionID = QStringLiteral("XR");
    const QString before = guarded();
    int listed = 0;
    dialogs.OnShow<frmPatientListOPD>([&](frmPatientListOPD &w) {
        ui::Click(w.chkCurrent); // every registration, closed ones too
        listed = w.grdTable->Rows() - 1;
        for (const QString &text : Injections) {
            SCOPED_TRACE(text.toStdString());
            w.txtSearch->SetText(QString());
            ui::Type(w.txtSearch, text);
            ui::Press(w.txtSearch, platform::vbKeyReturn);
            EXPECT_LE(w.grdTable->Rows(), 2);
            if (w.grdTable->Rows() == 2) {
                EXPECT_TRUE(w.grdTable->TextMatrix(1, 1).trimmed().isEmpty());
            }
            EXPECT_FALSE(w.cmdSelect->Enabled());
        }
        ui::Press(w.txtSearch, platform::vbKeyEscape);
    });
    EXPECT_FALSE(search.PatientListing(QStringLiteral("M"), 204, true));
    EXPECT_GT(listed, 0) << "no patient listed for M: the cases above prove nothing";
    EXPECT_TRUE(dialogs.Messages().empty()) << dialogs.MessageTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(guarded(), before);
}

// The X-ray exam list of the code search (the request windows' exam
// codes): typed texts made to break the statement find no exam and list
// none; the only message is the program's own for a code not found.
TEST_F(PgDemoFaults, ExamPickListTakesTypedTextAsACode)
{
    Sollen::clsCodeSearch codes;
    codes.Initialize_Classes();
    const QString before = guarded();
    int listed = 0;
    dialogs.OnShow<frmSearch>([&](frmSearch &w) {
        listed = w.grdDispWindow->Rows() - 1;
        for (const QString &text : Injections) {
            SCOPED_TRACE(text.toStdString());
            w.txtSearchStr->SetText(QString());
            ui::Type(w.txtSearchStr, text);
            ui::Press(w.txtSearchStr, platform::vbKeyReturn);
            EXPECT_LE(w.grdDispWindow->Rows(), 2);
            if (w.grdDispWindow->Rows() == 2) {
                EXPECT_TRUE(w.grdDispWindow->TextMatrix(1, 1).trimmed().isEmpty());
            }
        }
        ui::Click(w.cmdCancel);
    });
    EXPECT_FALSE(codes.SearchListing(QStringLiteral("C"), 29));
    EXPECT_GT(listed, 1) << "no exam listed for C: the cases above prove nothing";
    for (const QString &text : Injections)
        EXPECT_FALSE(codes.SearchListing(text, 29)) << text.toStdString();
    for (const QString &message : dialogs.MessageTexts())
        EXPECT_EQ(message, QStringLiteral("Item does not exists."));
    EXPECT_EQ(guarded(), before);
}

// --- Two workstations on one result ----------------------------------------------------------

// Workstations A and B both hold the verified 8200003. B verifies; between
// B's read of the stored text and its writes, A verifies too. A's save
// waits for B's and, B still going, ends without storing: A is told and
// keeps its text. B's text is the result. A saves again, is told of B's
// text, goes on: A's text is the result and B's the latest version, so
// neither radiologist's text is lost.
TEST_F(PgDemoFaults, TwoWorkstationsVerifyingOneResultTakeTurns)
{
    auto dbA = connect();
    auto dbB = connect();
    dbA->CommandTimeout = 1; // A gives up waiting for B (one process runs both)
    logIn(dbA);
    QPointer<frmResultEntry> a = open(QStringLiteral("8200003"), QStringLiteral("V"));
    logIn(dbB);
    QPointer<frmResultEntry> b = open(QStringLiteral("8200003"), QStringLiteral("V"));
    ASSERT_FALSE(a.isNull());
    ASSERT_FALSE(b.isNull());
    const QString original = storedText(QStringLiteral("8200003"));
    const QStringList versions = versionTexts(QStringLiteral("8200003"));
    ASSERT_FALSE(original.isEmpty());
    const QString textA = QStringLiteral("Read at workstation A.");
    const QString textB = QStringLiteral("Read at workstation B.");
    a->txtInterpretation->SetText(textA);
    b->txtInterpretation->SetText(textB);

    // A's F3 runs right after B has read the stored text.
    bool bRead = false, aSaved = false;
    dbB->SetStatementHook([&](const QString &sql) {
        if (sql.contains(QLatin1String("spRadio_InquiryInterpret"), Qt::CaseInsensitive)) {
            bRead = true;
            return;
        }
        if (!bRead || aSaved) return;
        aSaved = true;
        logIn(dbA);
        dialogs.Answer(QStringLiteral("The result was not saved"));
        ui::Press(a->txtInterpretation, platform::vbKeyF3);
        logIn(dbB);
    });
    ui::Press(b->txtInterpretation, platform::vbKeyF3);
    dbB->SetStatementHook({});
    ASSERT_TRUE(aSaved);
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_TRUE(b.isNull() || !b->IsLoaded());
    EXPECT_EQ(storedText(QStringLiteral("8200003")), textB);
    ASSERT_FALSE(a.isNull());
    ASSERT_TRUE(a->IsLoaded());
    EXPECT_EQ(a->txtInterpretation->Text(), textA);

    // A again: told of B's text, A goes on.
    logIn(dbA);
    dbA->CommandTimeout = 30;
    dialogs.Answer(
        QStringLiteral("This result was saved at another workstation after this window opened it."),
        platform::vbYes);
    ui::Press(a->txtInterpretation, platform::vbKeyF3);
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_TRUE(a.isNull() || !a->IsLoaded());
    EXPECT_EQ(storedText(QStringLiteral("8200003")), textA);
    const QStringList kept = versions + QStringList{original, textB};
    EXPECT_EQ(versionTexts(QStringLiteral("8200003")), kept);
}

} // namespace

namespace {

// A holds the drafted 8200002. At workstation B the result is withdrawn in
// "Verified Result Cancellation" and drafted anew. A's draft stores nothing
// over it: A is told the result was cancelled, keeps its text, and is not
// offered to replace B's draft.
TEST_F(PgDemoFaults, AResultWithdrawnElsewhereIsNotStoredAgainFromAWindowOpenedBefore)
{
    auto dbA = connect();
    auto dbB = connect();
    logIn(dbA);
    QPointer<frmResultEntry> a = open(QStringLiteral("8200002"), QStringLiteral("Y"));
    ASSERT_FALSE(a.isNull());

    logIn(dbB);
    dialogs.OnShow<frmRequestNumEntry>([&](frmRequestNumEntry &w) {
        ui::Type(w.txtRequestNum, QStringLiteral("8200002"));
        ui::Type(w.txtHospNum, QStringLiteral("H009504"));
        ui::Click(w.cmdRetrieve);
        ui::Type(w.txtCancelReason, QStringLiteral("Entered on the wrong request"));
        dialogs.Answer(QStringLiteral("Proceed on Result Cancellation?"), platform::vbYes);
        dialogs.Answer(QStringLiteral("Request already updated. You can now enter new result."));
        ui::Click(w.cmdDelete);
    });
    frmRequestNumEntry::Default().Show(platform::vbModal);
    ASSERT_EQ(
        scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200002'")),
        QStringLiteral("0"));
    QPointer<frmResultEntry> b = open(QStringLiteral("8200002"), QString());
    ASSERT_FALSE(b.isNull());
    b->txtInterpretation->SetText(QStringLiteral("Read at workstation B."));
    ui::Press(b->txtInterpretation, platform::vbKeyF5);
    ASSERT_EQ(storedText(QStringLiteral("8200002")), QStringLiteral("Read at workstation B."));

    logIn(dbA);
    const QString typed = a->txtInterpretation->Text() + QStringLiteral("\nRead at workstation A.");
    a->txtInterpretation->SetText(typed);
    dialogs.Answer(QStringLiteral("This result was cancelled at another workstation after this window opened "
                                  "it. Nothing was saved."));
    ui::Press(a->txtInterpretation, platform::vbKeyF5);
    EXPECT_EQ(dialogs.Pending(), 0u);
    ASSERT_FALSE(a.isNull());
    EXPECT_EQ(a->txtInterpretation->Text(), typed);
    EXPECT_EQ(storedText(QStringLiteral("8200002")), QStringLiteral("Read at workstation B."));
}

} // namespace

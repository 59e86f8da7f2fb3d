/*
 * Exercises the component registry and the components made through it: creation by class and
 * ProgID, connecting, and the agent characters. Faults set by ProgID or file name make a chosen
 * step fail, so the tests can check which failures raise ComponentError and which return false.
 * The last test follows one component across two log-ins.
 */
#include "fixture.h"

#include "components/agent.h"
#include "components/inhouse.h"

#include <QWidget>

TEST_F(LoginTest, CreationFailureRaisesTheCannotCreateError)
{
    // The fault is keyed by ProgID, so it hits this class and leaves the others creatable.
    components::SetFault("Jurrow.clsListDrugs", components::Fault::CreateFails);
    try {
        components::CreateObject<Jurrow::clsListDrugs>();
        FAIL() << "created";
    } catch (const components::ComponentError &e) {
        EXPECT_EQ(e.Number(), components::ErrCannotCreate);
    }
    // Other components are unaffected, and a wrong ProgID never creates.
    EXPECT_NE(components::CreateObject<Nerrit::clsDrug>(), nullptr);
    EXPECT_THROW(components::CreateObject<Nerrit::clsDrug>("Nerrit.clsDrugs"), components::ComponentError);
    components::ClearFaults();
    // ProgIDs compare without regard to case, but the whole name has to match: the extra "s" above
    // was refused.
    EXPECT_NE(components::CreateObject<Jurrow::clsListDrugs>("jurrow.CLSLISTDRUGS"), nullptr);
}

TEST_F(LoginTest, ConnectionCallsAnswerByConnectionAndFault)
{
    auto drugs = components::CreateObject<Jurrow::clsListDrugs>();
    auto info = components::CreateObject<Nerrit::clsDrug>();
    auto patients = components::CreateObject<Pondel::clsPatientSearch>();
    EXPECT_TRUE(drugs->InitConnection(*db));
    EXPECT_TRUE(info->InitConnect(*db));
    EXPECT_TRUE(patients->InitConnection(*db, {}));

    // A fault takes effect at the call, so it also reaches an object created before it was set.
    components::SetFault(Pondel::clsPatientSearch::ProgID, components::Fault::ConnectReturnsFalse);
    EXPECT_FALSE(patients->InitConnection(*db, {}));
    components::SetFault(Jurrow::clsListDrugs::ProgID, components::Fault::ConnectRaises);
    EXPECT_THROW(drugs->InitConnection(*db), components::ComponentError);

    db->Close();
    // A closed connection is reported by a false return, not by an exception.
    EXPECT_FALSE(info->InitConnect(*db));
}

TEST(AgentCharacters, LoadShowsANoticeWithTheNameAndAMissingFileFails)
{
    components::Agent agent;
    agent.Characters_Load("merlin", "/opt/radiology\\merlin.acs");
    components::AgentCharacter &merlin = agent.Characters("merlin");
    merlin.Speak("You have 3 pending requests.");
    merlin.Show();
    ASSERT_NE(merlin.widget(), nullptr);
    EXPECT_TRUE(merlin.Visible());
    EXPECT_TRUE(merlin.widget()->findChildren<QWidget *>().size() >= 2);
    EXPECT_EQ(merlin.LastSpoken(), "You have 3 pending requests.");
    merlin.Hide();
    EXPECT_FALSE(merlin.Visible());
    EXPECT_THROW(agent.Characters("Bonzi"), components::ComponentError);

    // The missing file is named without its folder, yet it applies to the full path loaded next.
    components::SetAgentFileMissing("Bonzi.acs");
    EXPECT_THROW(agent.Characters_Load("Bonzi", "C:\\Program\\Bonzi.acs"), components::ComponentError);
    components::ClearAgentFilesMissing();
    agent.Characters_Load("Bonzi", "C:\\Program\\Bonzi.acs");
    EXPECT_TRUE(agent.Loaded("Bonzi"));
    EXPECT_FALSE(agent.Loaded("bonzi")); // ids are exact
}

TEST_F(LoginTest, ComponentsWorkOnTheConnectionOfTheUserLoggedInNow)
{
    addEmployee("2001", "clerk", "IMG");
    auto drugs = components::CreateObject<Jurrow::clsListDrugs>();
    for (int login = 0; login < 2; ++login) {
        auto user = components::CreateObject<KESTRA_User::clsCurrentUser>();
        logInAs("2001", "clerk");
        user->ShowMain();
        if (login == 0) {
            // Only the first round connects the component. In the second it must already answer
            // with the new user's connection, without another InitConnection.
            ASSERT_TRUE(drugs->InitConnection(user->SQLConnection()));
        }
        // After a log-off the first user's connection is closed and gone.
        EXPECT_EQ(&drugs->connection(), &user->SQLConnection());
        EXPECT_EQ(drugs->connection().CommandTimeout, 120);
        user->SQLConnection().Close();
    }
}

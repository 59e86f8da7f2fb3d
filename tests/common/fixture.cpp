#include "fixture.h"

namespace {
server::ServerOptions testOptions()
{
    server::ServerOptions options;
    options.loadDemoData = false;
    return options;
}
} // namespace

CoreTest::CoreTest()
{
    common::ResetProgramState();
    db = std::make_shared<platform::EmbeddedConnection>(dir.path(), testOptions());
    db->Open();
    session = std::make_shared<common::FixedUserSession>(db, QStringLiteral("E001"));
    common::SetUserSession(session);
    common::SetMessageHandler([this](const QString &text, int style, const QString &title) {
        messages.push_back({text, style, title});
        if (!answers.empty()) {
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        }
        return (style & 7) == common::MsgYesNo ? int(common::AnswerYes) : int(common::AnswerOK);
    });
}

CoreTest::~CoreTest()
{
    common::SetMessageHandler({});
    common::SetUserSession({});
    common::ResetProgramState();
}

void CoreTest::exec(const QString &sql) { db->Execute(sql); }

std::shared_ptr<platform::EmbeddedConnection> CoreTest::openAnother()
{
    auto other = std::make_shared<platform::EmbeddedConnection>(dir.path(), testOptions());
    other->Open();
    return other;
}

void CoreTest::setEmployee(const QString &code) { session->setEmployeeCode(code); }

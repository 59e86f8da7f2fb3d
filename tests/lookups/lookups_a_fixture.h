#pragma once
// An embedded server on a temporary folder with a few doctors, revenue codes,
// exams and standard operating procedures, installed as the session; message
// boxes and modal windows answer from the script.

#include "common/session.h"
#include "common/state.h"
#include "server/connection/embedded_connection.h"

#include "support/forms_fixture.h"

#include <QTemporaryDir>

#include <memory>

class LookupsATest : public FormsTest {
protected:
    LookupsATest();
    ~LookupsATest() override;
    void exec(const QString &sql) { db->Execute(sql); }

    QTemporaryDir dir;
    std::shared_ptr<platform::EmbeddedConnection> db;
    std::shared_ptr<common::FixedUserSession> session;
};

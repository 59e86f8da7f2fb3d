#pragma once
// A fresh embedded server on a temporary folder installed as the session,
// the program state reset, windows destroyed afterwards and message boxes and
// modal windows answered from the script.

#include "common/session.h"
#include "common/state.h"
#include "server/connection/embedded_connection.h"

#include "support/dialog_script.h"
#include "support/ui.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class LookupsBTest : public ::testing::Test {
protected:
    LookupsBTest();
    ~LookupsBTest() override;

    void exec(const QString &sql);
    // Patients: hospital number, last and first name, birth date, class.
    void addPatient(const QString &hosp, const QString &last, const QString &first,
                    const QString &birth = "1980-05-01", const QString &mss = "");
    // An X-ray request.
    void addRequest(const QString &request, const QString &slip, const QString &hosp, const QString &last,
                    const QString &code, const QString &exam, const QString &when = "2026-12-10 09:30:00");

    QTemporaryDir dir;
    std::shared_ptr<platform::EmbeddedConnection> db;
    ScriptedDialogs dialogs;
};

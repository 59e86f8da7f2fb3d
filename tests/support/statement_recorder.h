#pragma once
// Records the text of every statement the program sends on a connection
// while the recorder lives (the connection's statement hook):
//
//   StatementRecorder sent(*db);
//   StoredProcs::GetChargeCount("XR", "E2");
//   EXPECT_EQ(sent.last(), "select isnull(ChargeCount,0) ... and ItemID = 'E2'");

#include "platform/database/database.h"

#include <QStringList>

class StatementRecorder {
public:
    explicit StatementRecorder(platform::Connection &connection) : connection_(connection)
    {
        connection_.SetStatementHook([this](const QString &sql) { texts << sql; });
    }
    ~StatementRecorder() { connection_.SetStatementHook({}); }
    StatementRecorder(const StatementRecorder &) = delete;
    StatementRecorder &operator=(const StatementRecorder &) = delete;

    QString last() const { return texts.isEmpty() ? QString() : texts.last(); }
    // The statements sent that contain `part`, in the order sent.
    QStringList containing(const QString &part) const { return texts.filter(part); }
    void clear() { texts.clear(); }

    QStringList texts;

private:
    platform::Connection &connection_;
};

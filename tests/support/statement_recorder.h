#pragma once
// Records the text of every statement the program sends on a connection
// while the recorder lives (the connection's statement hook):
//
//   StatementRecorder sent(*db);
//   StoredProcs::GetChargeCount("XR", "E2");
//   EXPECT_EQ(sent.last(), "select isnull(ChargeCount,0) ... and ItemID = 'E2'");

#include "platform/database/database.h"

#include <QRegularExpression>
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
    // As containing(), with the provisional slips a save wrote under replaced
    // by the slips its stamp (spRadio_StampNumbers) gave them: what the rows
    // hold once the save committed.
    QStringList stamped(const QString &part) const
    {
        QStringList out = containing(part);
        static const QRegularExpression literal(QStringLiteral("'((?:[^']|'')*)'"));
        for (const QString &stamp : containing(QStringLiteral("spRadio_StampNumbers"))) {
            QStringList values;
            for (auto it = literal.globalMatch(stamp); it.hasNext();)
                values << it.next().captured(0);
            for (qsizetype i = 1; i + 1 < values.size(); i += 2)
                for (QString &text : out)
                    text.replace(values.at(i), values.at(i + 1));
        }
        return out;
    }

    QStringList texts;

private:
    platform::Connection &connection_;
};

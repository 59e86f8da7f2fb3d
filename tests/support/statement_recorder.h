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
    // by `drawn`, the slips the save drew (its slip, then its reader's-fee
    // slip) in the order its stamp (spRadio_StampNumbers, groups of six
    // values each naming a provisional slip first) names them: what the rows
    // hold once the save committed.
    QStringList stamped(const QString &part, const QStringList &drawn) const
    {
        QStringList out = containing(part);
        static const QRegularExpression literal(QStringLiteral("'((?:[^']|'')*)'"));
        for (const QString &stamp : containing(QStringLiteral("spRadio_StampNumbers"))) {
            const QString call = stamp.mid(stamp.indexOf(QStringLiteral("spRadio_StampNumbers")));
            QStringList values, provisional;
            for (auto it = literal.globalMatch(call); it.hasNext();)
                values << it.next().captured(0);
            for (qsizetype i = 0; i < values.size(); i += 6)
                if (!provisional.contains(values.at(i))) provisional << values.at(i);
            for (qsizetype i = 0; i < provisional.size() && i < drawn.size(); ++i)
                for (QString &text : out)
                    text.replace(provisional.at(i), QLatin1Char('\'') + drawn.at(i) + QLatin1Char('\''));
        }
        return out;
    }

    QStringList texts;

private:
    platform::Connection &connection_;
};

#include "common/save_mark.h"

#include "common/messages.h"
#include "common/session.h"
#include "common/statements.h"
#include "platform/database/disk_commit.h"
#include "platform/database/save_runs.h"
#include "platform/dialogs/dialogs.h"
#include "platform/vb/vb.h"

#include <QUuid>

namespace common {

SaveMark::SaveMark() : token_(QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

void SaveMark::Write(const QString &refNum, const QString &readerRefNum)
{
    Run(statements::InsertSaveMark(token_, refNum, readerRefNum));
    written_ = true;
}

void SaveMark::Write(platform::Connection &db, const QString &refNum, const QString &readerRefNum)
{
    db.Execute(statements::InsertSaveMark(token_, refNum, readerRefNum));
    connection_ = &db;
    written_ = true;
}

bool SaveMark::EndNotKnownAfter(const std::exception &failure) const
{
    const auto *db = dynamic_cast<const platform::DbError *>(&failure);
    return written_ && db && db->Number() == platform::ErrCommitEndNotKnown;
}

LookedUpEnd LookUpSaveMark(const QString &token, platform::Connection *db)
{
    LookedUpEnd looked;
    try {
        const QString read = statements::SavedUnderMark(token);
        platform::Recordset rs = db ? db->Execute(read) : Open(read);
        if (rs.Eof()) {
            looked.end = SaveEnd::NotKept;
            return looked;
        }
        looked.end = SaveEnd::Kept;
        looked.refNum = platform::vb::Trim(rs.Text(QStringLiteral("RefNum")));
        looked.readerRefNum = platform::vb::Trim(rs.Text(QStringLiteral("ReaderRefNum")));
    } catch (const std::exception &e) {
        looked.error = platform::ErrorText(e);
    }
    return looked;
}

SaveEnd LearnSaveEnd(const SaveMark &mark, const QString &what, QString *refNum, QString *error)
{
    LookedUpEnd looked;
    AskWhileSaveEndNotKnown(what, [&]() -> std::optional<QString> {
        looked = LookUpSaveMark(mark.Token(), mark.Connection());
        if (looked.end != SaveEnd::NotKnown) return std::nullopt;
        return looked.error;
    });
    if (looked.end == SaveEnd::NotKnown) {
        if (error) *error = looked.error;
    } else if (refNum) {
        *refNum = looked.refNum;
    }
    return looked.end;
}

bool AskWhileSaveEndNotKnown(const QString &what, const std::function<std::optional<QString>()> &look)
{
    for (;;) {
        const std::optional<QString> why = look();
        if (!why) return true;
        if (platform::MsgBox(SaveEndNotKnownMessage(what, *why),
                             platform::vbRetryCancel | platform::vbCritical,
                             ProgramTitle) != platform::vbRetry)
            return false;
    }
}

void SettleLostSave(const SaveMark &mark, const std::exception &failure, const QString &what)
{
    if (!mark.EndNotKnownAfter(failure)) throw;
    const auto &lost = static_cast<const platform::DbError &>(failure);
    switch (LearnSaveEnd(mark, what)) {
    case SaveEnd::Kept:
        return;
    case SaveEnd::NotKept:
        // Known now: the window may save it again.
        throw platform::DbError(platform::ErrConnectionLost,
                                lost.Description() + QStringLiteral(" The server kept nothing of it."),
                                lost.Sql());
    case SaveEnd::NotKnown:
        break;
    }
    throw platform::DbError(platform::ErrCommitEndNotKnown, SaveEndNotKnownNote(what), lost.Sql());
}

void SaveMarked(const QString &what, const std::function<void(SaveMark &mark)> &save)
{
    // A transaction the server rolled back to break a deadlock, or because
    // it could not serialize it with another workstation's, kept nothing:
    // it runs again after a pause (SaveRuns), with a new mark, reading
    // afresh what the run before read.
    platform::SaveRuns runs;
    for (;;) {
        SaveMark mark;
        try {
            save(mark);
            return;
        } catch (const platform::DbError &e) {
            if (mark.EndNotKnownAfter(e)) {
                SettleLostSave(mark, e, what);
                return;
            }
            // Told as an end not known, so the window keeps Save disabled.
            if (const std::optional<QString> note = EndLeftOpenByDisk(e, what))
                throw platform::DbError(platform::ErrCommitEndNotKnown, *note, e.Sql());
            if (runs.Again(e)) continue;
            // The error goes on as the server gave it, its number and text
            // kept for the log: the window tells it in words
            // (platform::ErrorText), or in its own where it has some.
            throw;
        }
    }
}

std::optional<QString> EndLeftOpenByDisk(const std::exception &failure, const QString &what)
{
    // The disk refused part of the commit and no later commit reached it: a
    // restart may find the save kept, and no look can tell yet.
    const auto *db = dynamic_cast<const platform::DbError *>(&failure);
    if (!db || db->Number() != platform::ErrCommitEndNotKnownOnDisk) return std::nullopt;
    return SaveEndNotKnownOnDiskNote(what, db->Description());
}

QString SaveEndNotKnownMessage(const QString &what, const QString &error)
{
    return QStringLiteral("The connection to the server was lost as the %1 was being saved, and whether "
                          "the server kept it cannot be learned yet (%2).\n"
                          "Retry looks again. Cancel leaves it not known: this window will not save it "
                          "again, so that it is never stored twice; look it up once the server answers.")
        .arg(what, error);
}

QString SaveEndNotKnownOnDiskNote(const QString &what, const QString &error)
{
    return platform::CommitEndNotKnownOnDiskText(what, error);
}

QString SaveEndNotKnownNote(const QString &what)
{
    return QStringLiteral("The connection to the server was lost as the %1 was being saved; whether the "
                          "server kept it is not known. Do not save it again: look it up once the server "
                          "answers.")
        .arg(what);
}

} // namespace common

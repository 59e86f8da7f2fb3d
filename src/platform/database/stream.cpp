/*
 * Holds the whole content in memory and moves it between files and recordset fields. Loading from
 * either replaces the content, puts the position at 0 and opens the stream, while saving to either
 * uses all the content wherever the position stands. File problems leave here as DbError.
 */
#include "platform/database/stream.h"

#include "platform/database/database.h"
#include "platform/files/checked_file.h"

#include <QFile>

#include <algorithm>

namespace platform {

void Stream::Write(const QByteArray &bytes)
{
    // Open clears the content, so it is called only on a closed stream; an open one keeps what it
    // holds.
    if (!open_) Open();
    data_.append(bytes);
    position_ = data_.size();
}

QByteArray Stream::Read()
{
    QByteArray out = data_.mid(position_);
    position_ = data_.size();
    return out;
}

void Stream::SetPosition(qint64 position)
{
    // With 10 bytes held, 25 becomes 10 and -3 becomes 0, so Read never starts outside the
    // content.
    position_ = std::clamp<qint64>(position, 0, data_.size());
}

void Stream::LoadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(3002, QStringLiteral("File could not be opened.") + QStringLiteral(" (") + path +
                                QLatin1Char(')'));
    data_ = file.readAll();
    position_ = 0;
    open_ = true;
}

void Stream::SaveToFile(const QString &path, bool overwrite) const
{
    if (!overwrite && QFile::exists(path))
        throw DbError(3004, QStringLiteral("Write to file failed.") + QStringLiteral(" (") + path +
                                QLatin1Char(')'));
    // Written whole or not at all: a half-written picture is worse than none.
    try {
        WriteWholeFile(path, data_);
    } catch (const FileWriteError &e) {
        throw DbError(3004,
                      QStringLiteral("Write to file failed. (") + path + QStringLiteral("): ") + e.cause());
    }
}

void Stream::ReadField(const Recordset &rs, const QString &field)
{
    const QVariant v = rs.Value(field);
    // A null field gives an empty, open stream.
    data_ = valueIsNull(v) ? QByteArray() : v.toByteArray();
    position_ = 0;
    open_ = true;
}

void Stream::WriteField(Recordset &rs, const QString &field) const
{
    rs.SetValue(field, data_);
}

} // namespace platform

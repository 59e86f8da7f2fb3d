#pragma once
// A binary stream between files and binary columns: pictures, fingerprint
// templates and logos are loaded from a file into a recordset field and saved
// from a field back to a file.

#include <QByteArray>
#include <QString>

namespace platform {

class Recordset;

class Stream {
public:
    void Open()
    {
        data_.clear();
        position_ = 0;
        open_ = true;
    }
    void Close()
    {
        data_.clear();
        position_ = 0;
        open_ = false;
    }
    bool IsOpen() const { return open_; }

    // Appends at the current position's end, as a binary stream writes.
    void Write(const QByteArray &bytes);
    // Everything from the current position on.
    QByteArray Read();
    qint64 Size() const { return data_.size(); }
    qint64 Position() const { return position_; }
    void SetPosition(qint64 position);

    // Raises DbError 3004 ("Write to file failed.") or 3002 ("File could not
    // be opened.") so callers trap file problems like other data errors.
    void LoadFromFile(const QString &path);
    // overwrite false refuses an existing file (3004), as the save option
    // "create not exist" does.
    void SaveToFile(const QString &path, bool overwrite = true) const;

    // A binary field of the current row, and back.
    void ReadField(const Recordset &rs, const QString &field);
    void WriteField(Recordset &rs, const QString &field) const;

private:
    QByteArray data_;
    qint64 position_ = 0;
    bool open_ = false;
};

} // namespace platform

#pragma once
// A folder on a disk with no room left, for the test process: while a
// FullDisk lives, every write(2) to a file under its folder fails with
// ENOSPC ("No space left on device"), as on a full file system. Files and
// folders can still be made there (a full disk often has inodes to spare),
// opened and closed; they get no byte. Writes elsewhere (the test's data
// folder, the embedded server's files) go on as ever.
//
// The test programs define write(2) themselves (full_disk.cpp): the
// program's code and Qt's reach the system through it, so a PDF, a
// workbook's copy, a settings file or a lock file written there meets the
// full disk where the program meets it. The C library's own buffered
// streams (fwrite) bypass it; /dev/full fails those.
//
//   FullDisk full(out.filePath("full"));   // made if need be
//   ... print to out/full/result.pdf ...   // the file is made, and stays empty

#include <QString>

class FullDisk {
public:
    explicit FullDisk(const QString &folder);
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;
    const QString &folder() const { return folder_; }
    // Writes refused so far.
    static int Refused();

private:
    QString folder_;
};

#pragma once
// Keeping the spell checker's dictionary (Build_File..Dictionary): the
// rebuild from the department's word list "dictionaries\wl.txt" and the
// update that adds the new words of another list. The options window
// (frmSpellCheckOptions) runs these with its Stop box and status label:
//
//   resultprint::UpkeepHooks hooks;
//   hooks.stopRequested = [&] { return chkStop->Value() == 1; };
//   hooks.status = [&](const QString &s) { lblStatus->SetCaption(s); };
//   const int added = resultprint::RebuildDictionary(WordListPath(), hooks);

#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace resultprint {

// A word file that cannot be read; what() is the message the user sees.
class WordFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct UpkeepHooks {
    std::function<bool()> stopRequested; // tested before every line
    std::function<void(const QString &)> status;
    std::function<void()> pump; // lets window events run
};

// "<program folder>\dictionaries\wl.txt" and the update's default file.
QString WordListPath();
QString UpdateListPath();

// A line as the dictionary stores it: without blanks at either end and
// without apostrophes ("  O'Brien " -> "OBrien").
QString CleanWordLine(const QString &line);

// The cleaned lines of a word file in the workstation's ANSI code page. A
// line ends at a carriage return (a line feed after it belongs to it) or a
// line feed. Raises WordFileError when the file cannot be read.
QStringList ReadWordList(const QString &path);

// Replaces the dictionary by the lines of the file, each with its code,
// until the end or until Stop; returns the words added. The file is read
// before anything is deleted and the replacement is one transaction, so a
// missing file or a failed write leaves the dictionary as it was. Raises
// WordFileError or platform::DbError.
int RebuildDictionary(const QString &path, const UpkeepHooks &hooks);

struct UpdateCounts {
    int lines = 0;
    int found = 0;
    int added = 0;
};
// Adds the lines of the file that the dictionary lacks (compared as the
// dictionary compares, without regard to case).
UpdateCounts UpdateDictionary(const QString &path, const UpkeepHooks &hooks);

} // namespace resultprint

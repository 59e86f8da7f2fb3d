#pragma once
// The rules of the result-entry window that need no window: how a status is
// decided, how names, numbers and addresses are put together, the reason
// category text, which history table a section keeps, and the texts that go
// to the server with backticks for apostrophes.

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace results {

// Typed result text goes to the server with every apostrophe as a backtick
// (stored results rely on it); loading turns them back.
QString BacktickText(const QString &text);
QString ApostropheText(const QString &text);

// The status a window opens with, from what the server holds whatever the
// worklist's row said (it may be older than a save at another
// workstation): "X" without a stored result, "Y" for a stored one not
// verified, "V" for a verified one ("Re" when the row said released).
QString OpeningStatus(const QString &handedOver, bool resultStored, bool resultVerified);
bool IsKnownStatus(const QString &status);

// The requesting doctor's name as the request shows it: the outside doctor's
// own name for code "0", else first, middle and last names one blank apart,
// a missing part (Null, empty or blank) adding nothing, not even its blank.
QString RequestingDoctorName(const QString &doctorId, const QString &first, const QString &middle,
                             const QString &last, const QString &outsideName);
// The next control number, ten digits at least.
QString NextControlNumber(qlonglong stored);
// The patient's address: street and barangay each followed by ", " when
// given; town and province only with a zip code.
QString JoinAddress(const QString &street, const QString &barangay, const QString &town,
                    const QString &province, const QString &zip);
// "Last, First Middle" as the header shows it (a missing middle name leaves
// the trailing blank); without a last name "First Middle", without given
// names the last name alone.
QString HeaderName(const QString &last, const QString &first, const QString &middle);

// The history table of a section form.
QString HistoryTableOfForm(const QString &sectionForm);

// The four category boxes of the reason panel as stored ("0|1|0|0"); the
// fixed "0|0|0|0|0" when the boxes are not used.
QString ReasonCategoryText(const std::array<bool, 4> &boxes);
inline const QString NoReasonCategory = QStringLiteral("0|0|0|0|0");
// The boxes a stored category ticks; an empty text changes nothing (nullopt
// parts keep the box as it is), a missing or non-numeric part unticks.
std::array<bool, 4> ReasonCategoryBoxes(const QString &category, const std::array<bool, 4> &current);

// The groups a verify-rights text ("|2|5") names, each after a "|", in
// order (none when the text is one character or less).
QStringList VerifyRightsGroups(const QString &access);
// Whether a verify-rights text ("|2|5") names the request's section: each
// group after a "|" is turned into its section code by `revenueOfGroup`.
bool VerifyRightsNameSection(const QString &access, const QString &revenueId,
                             const std::function<QString(const QString &gtype)> &revenueOfGroup);

// The unchanged-text test of the draft and verify commands and of closing:
// plain text against plain text, blanks at the ends ignored.
bool SameResultText(const QString &plainNow, const QString &plainLoaded);

// Where a row picked in the doctors panel goes, by the panel's title and the
// client: the reader's slot for "Doctors" (name in column 1, code in 2), the
// second reader's at PENKO for "Quality Control", the technologist's slot
// for every other title; outside "Doctors" the code is column 1, the name 2.
enum class DoctorSlot { Reader, SecondReader, Technologist };
struct DoctorPick {
    DoctorSlot slot;
    int codeColumn;
    int nameColumn;
};
DoctorPick DoctorPickOf(const QString &title, const QString &clientCode);
// A short list (at most six people under the heading) is picked by one click.
bool DoctorPicksOnClick(int gridRows);

// The hover panels of the admitting diagnosis and the surgical history open
// only for a text longer than the box shows.
inline constexpr int DiagnosisHoverLength = 107;
inline constexpr int SurgicalHoverLength = 110;

} // namespace results

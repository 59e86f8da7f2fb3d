#pragma once
// The worklist's query and its status rules, apart from the window: what the
// user chose in the filters and what the program-wide settings say go in, the
// SQL text comes out; a status code of a row gives its text and colour.
//
//   worklist::WorklistFilter f;            // the window's filter controls
//   f.startDate = f.endDate = today;
//   f.pending = true;
//   worklist::WorklistContext c = worklist::CurrentContext();
//   const QString sql = worklist::BuildWorklistQuery(f, c, worklist::SplitSearchText(f.searchText));
//
// Every typed value reaches the text through the quoting helper.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace worklist {

// The grid's columns, which the other actions read by number.
enum Column {
    ColCode = 0,
    ColStatus = 1,
    ColStatusText = 2,
    ColTransDate = 3,
    ColAdmNo = 4,
    ColHospNo = 5,
    ColPatientName = 6,
    ColItemCode = 7,
    ColProcedure = 8,
    ColTransactionDate = 9,
    ColRoomID = 10,
    ColRequestDoctor = 11,
    ColBirthdate = 12,
    ColAge = 13,
    ColSex = 14,
    ColRefNum = 15,
    ColAccession = 16,
    ColSection = 17,
    ColEncodedBy = 18,
    ColEditedBy = 19,
    ColVerifiedBy = 20,
    ColAccessionNumber = 21,
    ColClassification = 22,
    ColMachine = 23,
    ColProcedureDate = 24,
    ColTimeVerified = 25,
    ColTimeDrafted = 26,
    ColIsReleased = 27,
    ColSortingDate = 28,
    ColIsRequestEmail = 29,
    ColumnCount = 30
};

// One department box of the unified-sections strip.
struct DepartmentBox {
    QString code; // caption and tag
    bool ticked = false;
};

// The filter controls as they stand.
struct WorklistFilter {
    QString searchText;
    bool allExams = false;
    bool allDates = false;
    QString selectAll = QStringLiteral("C"); // "A" every row, "B" top 50, "C" top 100
    bool byInterpretation = false;
    QString reportBody;
    std::vector<DepartmentBox> departments;
    QDate startDate, endDate;
    QString hospNum, residentId, accession;
    bool peme = false;
    bool stat = false, routine = false;
    bool forEmail = false;
    bool examByCode = false;
    QString exams;
    bool pending = false, drafts = false, verified = false, cancelled = false, released = false,
         ongoingExam = false;
    QString radiologistId, coRadiologistId;
    bool nameOrder = true;  // the sort field: patient name, else transaction date
    bool descending = true; // the sort direction

    bool anyStatus() const { return pending || drafts || verified || cancelled || released || ongoingExam; }
};

// The program-wide values the query reads.
struct WorklistContext {
    QString currentRevenueId;
    QString clientCode;
    QString currentDoctorId;
    bool previousFilesAccess = false; // the workstation's or the user's
    bool unifiedSections = false;
    bool setting2 = false, setting7 = false, setting22 = false, setting25 = false, setting46 = false;
    bool searchByExam = false;
    bool excludeTaggedSupply = false;
    bool myPatients = false;
    // Section codes outside the result-table list, with the result table the
    // section master names for each.
    std::vector<std::pair<QString, QString>> sectionResultTables;
};

// The search text split as the list reads it: a number when it starts with
// a digit, else a last name and a first name around a comma.
struct SearchPieces {
    QString number, lastName, firstName;
};

// The program-wide values now (settings, section, doctor, the two stored
// preferences the query reads at every search); with the section master's
// result tables when the result texts are searched.
WorklistContext CurrentContext(bool withResultTables = false);
// Splits through the server's split function, as the list always has.
SearchPieces SplitSearchText(const QString &text);

// What the list query is built for: the grid's list, or the print list's
// copy into its work table.
enum class QueryUse { Grid, PrintList };
QString BuildWorklistQuery(const WorklistFilter &filter, const WorklistContext &context,
                           const SearchPieces &pieces, QueryUse use = QueryUse::Grid);

// A request's time as the list shows it, "Dec  4 2026  9:05AM", and as the
// list sorts it, "261204090500" (year, month, day, hours, minutes and
// seconds, two digits each), both empty for no time. The list works them out
// from the request's time it reads, which the server would otherwise format
// twice over for every row of every page.
QString ListedTransactionDate(const QDateTime &when);
QString SortingTransDate(const QDateTime &when);
// The patient's birth date as the list shows it, "05/31/1980", and his age
// in whole years on the day of the request (never below 0), as the server's
// conversion and age function give them; both empty without a birth date,
// the age without the request's time too.
QString ListedBirthdate(const QDateTime &born);
QString AgeOnRequestDay(const QDateTime &born, const QDateTime &requested);
// The request's date and time of the list's date column,
// "2026/12/01 14:05:09"; empty for no time.
QString SortableStamp(const QDateTime &when);

// The comma-separated exam codes of the exam box, each trimmed, empty ones
// dropped.
QStringList ExamCodes(const QString &text);

// Whether a request's result may be e-mailed as it is stored now (the list
// may show it as the last search found it): verified and not cancelled, or
// released ("1"); `released` is its release mark. A request no longer on
// file has neither.
struct ResultSendState {
    bool verified = false;
    QString released;
    bool MaySend() const { return verified || released == QLatin1String("1"); }
};
ResultSendState StoredSendState(const QString &requestNum);

// --- Status texts and colours ------------------------------------------------

// Colours as the list's colour numbers (&HBBGGRR).
inline constexpr long ColourOngoingExam = 0x80FFFF;
inline constexpr long ColourPending = 0xFFC0C0;
inline constexpr long ColourCancelled = 0x80C0FF;
inline constexpr long ColourVerified = 0x80FF80;
inline constexpr long ColourReleased = 0xFFFF00;
inline constexpr long ColourDraft = 0xFF80FF;
inline constexpr long DefaultRowColour = 0xC0FFFF; // e-mail and image rows

struct StatusLook {
    bool matched = false;
    QString text;
    long colour = 0;
};
// The text and colour of a row's status code; `released` is the Is Released
// cell, `withImages` the image flag. A code no rule knows (ONGOING, a raw
// status of the hold setting) is not matched and keeps its cell.
StatusLook LookOfStatus(const QString &code, const QString &released, bool withImages);

} // namespace worklist

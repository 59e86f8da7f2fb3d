/*
 * Gathers what the list query needs, passes it to the SQL builder, and turns values of the rows
 * into cell text and colours. The context and the split search text are made first and go with the
 * filter into BuildWorklistQuery, which returns the statement without running it. The status and
 * date functions work from their arguments alone, with no database or settings access. The date
 * texts are mostly written through a moving pointer into a string sized beforehand, so each fixed
 * length must equal the number of places written.
 */
#include "worklist/worklist_query.h"

#include "common/session.h"
#include "common/state.h"
#include "platform/settings/settings.h"
#include "worklist/statements.h"
#include "worklist/worklist_prefs.h"

#include <algorithm>

using common::Prog;

namespace worklist {

namespace {

QString firstText(const QString &sql, const QString &field)
{
    // No row and a blank field both come back as an empty string, so a caller can't tell them
    // apart.
    platform::Recordset rs = common::Open(sql);
    return rs.Eof() ? QString() : rs.Text(field).trimmed();
}
} // namespace

WorklistContext CurrentContext(bool withResultTables)
{
    WorklistContext c;
    c.currentRevenueId = Prog.CurrentRevenueID;
    c.clientCode = Prog.ClientCode;
    c.currentDoctorId = Prog.CurrentDoctorID;
    c.previousFilesAccess = Prog.StationPrevResults || Prog.RightPreviousFiles;
    c.unifiedSections = Prog.SetupUnifiedSections;
    c.setting2 = Prog.RisSetting2;
    c.setting7 = Prog.RisSetting7;
    c.setting22 = Prog.RisSetting22;
    c.setting25 = Prog.RisSetting25;
    c.setting46 = Prog.RisSetting46;
    // These two preferences are read from the stored settings on each call, not from Prog. Only
    // the exact text "1" turns one on; an absent key counts as "0".
    c.excludeTaggedSupply =
        platform::GetSetting(ListSettingsApp, ListSettingsSection, QStringLiteral("EXCLUDETAGGEDSUPPLY"),
                             QStringLiteral("0")) == QLatin1String("1");
    c.myPatients = platform::GetSetting(ListSettingsApp, ListSettingsSection, QStringLiteral("MYPATIENT"),
                                        QStringLiteral("0")) == QLatin1String("1");
    // This costs a database query, so it runs only on request; otherwise the list of pairs stays
    // empty. Each pair holds the section code first and its table second.
    if (withResultTables) {
        platform::Recordset rs = common::Open(sql::SectionResultTables());
        for (; !rs.Eof(); rs.MoveNext())
            c.sectionResultTables.emplace_back(rs.Text(QStringLiteral("RevenueID")).trimmed(),
                                               rs.Text(QStringLiteral("resultTableName")).trimmed());
    }
    return c;
}

SearchPieces SplitSearchText(const QString &text)
{
    SearchPieces p;
    // Must come before at(0), which needs at least one character.
    if (text.isEmpty()) return p;
    // The first character alone decides: "12abc" goes whole and untrimmed into number, while "
    // 123" with its leading blank is split as a name.
    if (text.at(0).isDigit()) {
        p.number = text;
        return p;
    }
    // Text of blanks only returns here and spares the two queries below.
    if (text.trimmed().isEmpty()) return p;
    p.lastName = firstText(sql::SplitName(text, 1), QStringLiteral("LastName"));
    p.firstName = firstText(sql::SplitName(text, 2), QStringLiteral("FirstName"));
    return p;
}

QString BuildWorklistQuery(const WorklistFilter &filter, const WorklistContext &context,
                           const SearchPieces &pieces, QueryUse use)
{
    return sql::WorklistQuery(filter, context, pieces, use);
}

QStringList ExamCodes(const QString &text)
{
    QStringList codes;
    for (const QString &piece : text.split(QLatin1Char(','))) {
        // A code typed with its own quotes ('XR001','XR002') is the same code.
        QString code = piece.trimmed();
        // Quotes are stripped in runs from each end, and the second trim then removes blanks that
        // stood inside them: "' XR001 '" becomes "XR001". A piece of nothing but quotes ends up
        // empty and is dropped.
        while (code.startsWith(QLatin1Char('\'')) || code.startsWith(QLatin1Char('`')))
            code.remove(0, 1);
        while (code.endsWith(QLatin1Char('\'')) || code.endsWith(QLatin1Char('`')))
            code.chop(1);
        code = code.trimmed();
        if (!code.isEmpty()) codes << code;
    }
    return codes;
}

ResultSendState StoredSendState(const QString &requestNum)
{
    ResultSendState state;
    platform::Recordset rs = common::Open(sql::ResultStanding(requestNum));
    // With no row the defaults stand, so MaySend() is false.
    if (rs.Eof()) return state;
    state.verified = rs.Text(QStringLiteral("Status")).trimmed() == QLatin1String("V") &&
                     rs.Text(QStringLiteral("swfin")).trimmed() != QLatin1String("C");
    state.released = rs.Text(QStringLiteral("isReleased")).trimmed();
    return state;
}

StatusLook LookOfStatus(const QString &code, const QString &released, bool withImages)
{
    StatusLook look;
    const QString c = code.trimmed();
    struct Rule {
        const char *code, *text;
        long colour;
    };
    static const Rule rules[] = {
        {"R", "Cancelled", ColourCancelled}, {"X", "Pending", ColourPending},
        {"Y", "Draft", ColourDraft},         {"V", "Verified", ColourVerified},
        {"Re", "Released", ColourReleased},  {"Ex", "Ongoing Exam", ColourOngoingExam},
    };
    // Codes are compared whole and case-sensitively, so "R" and "Re" can't be confused.
    for (const Rule &r : rules) {
        if (c != QLatin1String(r.code)) continue;
        // A "Re" row without the release mark "1" matches no later rule either, so it leaves the
        // loop unmatched.
        if (c == QLatin1String("Re") && released != QLatin1String("1")) continue;
        look.matched = true;
        look.text = QLatin1String(r.text) + (withImages ? QStringLiteral(" + PACS") : QString());
        look.colour = r.colour;
        return look;
    }
    return look;
}

namespace {

// Writes a number of `digits` places at `c`, zero-padded, and moves past it.
void putDigits(QChar *&c, int value, int digits)
{
    // Fills from the last place backwards: 5 in two places gives "05". The value must not be
    // negative, and digits beyond the given places are lost, so 123 in two places gives "23".
    for (int i = digits - 1; i >= 0; --i, value /= 10)
        c[i] = QChar(u'0' + value % 10);
    c += digits;
}

// Writes a number of one or two places in two, a blank before one.
void putPadded(QChar *&c, int value)
{
    // Takes 0 to 99 and always advances two places, which keeps the texts built on it at a fixed
    // length.
    if (value < 10) *c++ = u' ';
    putDigits(c, value, value < 10 ? 1 : 2);
}

} // namespace

// Written place by place: a page lists thousands of them.
QString ListedTransactionDate(const QDateTime &when)
{
    if (!when.isValid()) return {};
    int year = 0, month = 0, day = 0;
    when.date().getDate(&year, &month, &day);
    // The year has exactly four places below, so a year that doesn't fit them gives an empty text.
    if (year < 0 || year > 9999) return {};
    static const char16_t months[12][4] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                           u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
    const QTime t = when.time();
    // Hour 0 and hour 12 both show as 12, and 13 shows as 1.
    const int h12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    // The string starts with undefined contents, so all 19 places must be written: 3 + 1 + 2 + 1 +
    // 4 + 1 + 2 + 1 + 2 + 2.
    QString text(19, Qt::Uninitialized); // "Dec  4 2026  9:05AM"
    QChar *c = text.data();
    for (int i = 0; i < 3; ++i)
        *c++ = QChar(months[month - 1][i]);
    *c++ = u' ';
    putPadded(c, day);
    *c++ = u' ';
    putDigits(c, year, 4);
    *c++ = u' ';
    putPadded(c, h12);
    *c++ = u':';
    putDigits(c, t.minute(), 2);
    *c++ = t.hour() < 12 ? u'A' : u'P';
    *c++ = u'M';
    return text;
}

QString SortingTransDate(const QDateTime &when)
{
    if (!when.isValid()) return {};
    int year = 0, month = 0, day = 0;
    when.date().getDate(&year, &month, &day);
    const QTime t = when.time();
    QString text(12, Qt::Uninitialized); // "261204090500"
    QChar *c = text.data();
    // The added 100 keeps the value at 0 to 99 for a negative year too, as putDigits needs: -44
    // gives 56, 2026 gives 26.
    putDigits(c, ((year % 100) + 100) % 100, 2);
    putDigits(c, month, 2);
    putDigits(c, day, 2);
    putDigits(c, t.hour(), 2);
    putDigits(c, t.minute(), 2);
    putDigits(c, t.second(), 2);
    return text;
}

QString ListedBirthdate(const QDateTime &born)
{
    if (!born.isValid()) return {};
    int year = 0, month = 0, day = 0;
    born.date().getDate(&year, &month, &day);
    // Only four-digit years fit the ten places written below; others go through Qt's formatter.
    if (year < 1000 || year > 9999) return born.toString(QStringLiteral("MM/dd/yyyy"));
    QString text(10, Qt::Uninitialized); // "05/31/1980"
    QChar *c = text.data();
    putDigits(c, month, 2);
    *c++ = u'/';
    putDigits(c, day, 2);
    *c++ = u'/';
    putDigits(c, year, 4);
    return text;
}

QString AgeOnRequestDay(const QDateTime &born, const QDateTime &requested)
{
    if (!born.isValid() || !requested.isValid()) return {};
    const QDate b = born.date(), on = requested.date();
    int years = on.year() - b.year();
    // Takes off a year while the birthday is still ahead: born 05/31/1980, a request on 05/30/2026
    // gives 45 and one on 05/31/2026 gives 46.
    if (on.month() < b.month() || (on.month() == b.month() && on.day() < b.day())) --years;
    // A request dated before the birth would give a negative count, which becomes 0.
    return QString::number(std::max(0, years));
}

QString SortableStamp(const QDateTime &when)
{
    if (!when.isValid()) return {};
    int year = 0, month = 0, day = 0;
    when.date().getDate(&year, &month, &day);
    // Within these years the largest unit comes first and each has a fixed width, so comparing the
    // texts also compares the times.
    if (year < 1000 || year > 9999) return when.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    const QTime t = when.time();
    QString text(19, Qt::Uninitialized); // "2026/12/01 14:05:09"
    QChar *c = text.data();
    putDigits(c, year, 4);
    *c++ = u'/';
    putDigits(c, month, 2);
    *c++ = u'/';
    putDigits(c, day, 2);
    *c++ = u' ';
    putDigits(c, t.hour(), 2);
    *c++ = u':';
    putDigits(c, t.minute(), 2);
    *c++ = u':';
    putDigits(c, t.second(), 2);
    return text;
}

} // namespace worklist

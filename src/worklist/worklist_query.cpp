#include "worklist/worklist_query.h"

#include "common/session.h"
#include "common/state.h"
#include "platform/settings/settings.h"
#include "worklist/statements.h"
#include "worklist/worklist_prefs.h"

using common::Prog;

namespace worklist {

namespace {

QString firstText(const QString &sql, const QString &field)
{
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
    c.excludeTaggedSupply =
        platform::GetSetting(ListSettingsApp, ListSettingsSection, QStringLiteral("EXCLUDETAGGEDSUPPLY"),
                             QStringLiteral("0")) == QLatin1String("1");
    c.myPatients = platform::GetSetting(ListSettingsApp, ListSettingsSection, QStringLiteral("MYPATIENT"),
                                        QStringLiteral("0")) == QLatin1String("1");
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
    if (text.isEmpty()) return p;
    if (text.at(0).isDigit()) {
        p.number = text;
        return p;
    }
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
    for (const Rule &r : rules) {
        if (c != QLatin1String(r.code)) continue;
        if (c == QLatin1String("Re") && released != QLatin1String("1")) continue;
        look.matched = true;
        look.text = QLatin1String(r.text) + (withImages ? QStringLiteral(" + PACS") : QString());
        look.colour = r.colour;
        return look;
    }
    return look;
}

QString ListedTransactionDate(const QDateTime &when)
{
    if (!when.isValid()) return {};
    static const char *const months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = when.date();
    const QTime t = when.time();
    const int h12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QString::asprintf("%s %2d %04d %2d:%02d%s", months[d.month() - 1], d.day(), d.year(), h12,
                             t.minute(), t.hour() < 12 ? "AM" : "PM");
}

QString SortingTransDate(const QDateTime &when)
{
    if (!when.isValid()) return {};
    const QDate d = when.date();
    const QTime t = when.time();
    return QString::asprintf("%02d%02d%02d%02d%02d%02d", d.year() % 100, d.month(), d.day(), t.hour(),
                             t.minute(), t.second());
}

} // namespace worklist

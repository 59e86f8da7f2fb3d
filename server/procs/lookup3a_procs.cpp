// Look-ups of doctors, revenue codes, standard operating procedures and the
// patient lists of the radiology search: each procedure answers by a mode
// given as its first value (exact record, count of candidates, pick list).

#include "server/procs/all.h"
#include "server/procs/proc_support.h"

#include "platform/database/name_search.h"

namespace server {

using namespace procs;

namespace {

// The text as a LIKE pattern that matches it alone (its own wildcards kept
// literal).
QString literalPattern(const QString &text)
{
    QString t = text;
    // The bracket must be replaced first, because the later replacements write brackets of their
    // own. "5%[" becomes "5%[[]" and then "5[%][[]". With the percent sign done first, the
    // brackets of "[%]" would be escaped in turn and the pattern would no longer match the text.
    t.replace(QLatin1Char('['), QStringLiteral("[[]"));
    t.replace(QLatin1Char('%'), QStringLiteral("[%]"));
    t.replace(QLatin1Char('_'), QStringLiteral("[_]"));
    return t;
}

// A LIKE pattern for "begins with".
QString prefix(const QString &text)
{
    // The closing percent sign is joined on after the escaping, so it is the one live wildcard:
    // "A_1" gives the pattern A[_]1%. An empty text leaves the wildcard alone, which matches every
    // value but NULL.
    return lit(literalPattern(text) + QLatin1Char('%'));
}

// A name column begins with the text, whichever form of the apostrophe it
// stores.
QString nameStarts(const QString &column, const QString &text)
{
    return platform::SqlNameStarts(column, literalPattern(text));
}

// A LIKE pattern for "holds the text anywhere": escaped as in literalPattern, with a live wildcard
// at both ends, so that "10%" gives %10[%]%. An empty text matches every value but NULL.
QString contains(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('['), QStringLiteral("[[]"));
    t.replace(QLatin1Char('%'), QStringLiteral("[%]"));
    t.replace(QLatin1Char('_'), QStringLiteral("[_]"));
    return lit(QLatin1Char('%') + t + QLatin1Char('%'));
}

// Exact returns the records themselves, Count a single row with RecCount, and List the rows of a
// pick list with the display name as first column.
enum class Step { Exact, Count, List };

// Answers one step over a set of people: `from` selects id, LastName,
// FirstName, MiddleName (with the id under `idColumn`) of the people allowed.
void answerPeople(ProcedureContext &ctx, const QString &from, const QString &idColumn, Step step,
                  const QString &text)
{
    const QString t = text.trimmed();
    // The set is wrapped as a derived table `p`, so `from` must bring no ORDER BY of its own, and
    // each step adds its test and order outside it.
    const QString base = QStringLiteral("SELECT * FROM (%1) p ").arg(from);
    switch (step) {
    case Step::Exact:
        // The text may be an id or a whole last name, so namesakes can give several rows. The
        // values go in through one arg call, which fills all the places in a single pass: a typed
        // "%2" stays text, where chained calls would take it for a place still to be filled.
        returnQuery(ctx,
                    base + QStringLiteral("WHERE p.%1 = %2 OR %3 ORDER BY p.LastName, p.FirstName")
                               .arg(idColumn, lit(t), platform::SqlNameIs(QStringLiteral("p.LastName"), t)));
        return;
    case Step::Count:
        // The condition is the same as that of the List step, so the count tells how many rows the
        // list would have. A change to one must be made in the other.
        returnQuery(ctx,
                    QStringLiteral("SELECT COUNT(*) AS RecCount FROM (%1) p WHERE p.%2 LIKE %3 OR %4 OR %5")
                        .arg(from, idColumn, prefix(t), nameStarts(QStringLiteral("p.LastName"), t),
                             nameStarts(QStringLiteral("p.FirstName"), t)));
        return;
    case Step::List:
        // The places are numbered by argument, not by where they stand: %4, the display name,
        // comes first in the statement because it is to be the first column.
        returnQuery(ctx, QStringLiteral("SELECT %4 AS Name, p.%2, p.LastName, p.FirstName, "
                                        "p.MiddleName FROM (%1) p WHERE p.%2 LIKE %3 OR %5 OR %6 "
                                        "ORDER BY p.LastName, p.FirstName")
                             .arg(from, idColumn, prefix(t),
                                  platform::SqlSurnameFirst(QStringLiteral("p.LastName"),
                                                            QStringLiteral("p.FirstName"),
                                                            QStringLiteral("p.MiddleName")),
                                  nameStarts(QStringLiteral("p.LastName"), t),
                                  nameStarts(QStringLiteral("p.FirstName"), t)));
        return;
    }
}

// The active doctors, a NULL status counting as active. The aliases give the column names that
// answerPeople reads from `p`. The condition is joined on with AND, so one that holds an OR must
// come in its own parentheses.
QString doctorsWhere(const QString &condition)
{
    return QStringLiteral(
               "SELECT DoctorID, Lastname AS LastName, Firstname AS FirstName, Middlename AS MiddleName "
               "FROM BUILD_FILE..tbCoDoctor WHERE ISNULL(Status, 'A') = 'A'%1")
        .arg(condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition);
}

// Modes of one procedure: which step and which people each mode means.
struct Mode {
    int mode;
    Step step;
    // A whole SELECT that yields the id column along with LastName, FirstName and MiddleName.
    QString from;
};

// Finds the first entry with the mode asked for and hands its set and step to answerPeople, so a
// mode number should stand only once in a table.
void answerByMode(ProcedureContext &ctx, const QVariantList &args, const std::vector<Mode> &modes,
                  const QString &idColumn)
{
    // A blank or non-numeric mode reads as 0, which is the pick list in each table passed here.
    const int mode = argText(args, 0).trimmed().toInt();
    for (const Mode &m : modes)
        if (m.mode == mode) return answerPeople(ctx, m.from, idColumn, m.step, argText(args, 1));
    ctx.raise(QStringLiteral("Unknown search mode %1.").arg(mode));
}

void searchRadiologists(ProcedureContext &ctx, const QVariantList &args)
{
    // Mode 3, the requests master's radiologist filter: radiologists by the
    // start of the name, the name first and the code second.
    if (argText(args, 0).trimmed() == QLatin1String("3")) {
        // Answered ahead of the table below because its columns differ (Name and Code alone) and
        // because it keeps to radiologists, where modes 0 to 2 take every active doctor.
        returnQuery(
            ctx, QStringLiteral("SELECT %2 AS Name, DoctorID AS Code "
                                "FROM BUILD_FILE..tbCoDoctor WHERE radiologist = 'Y' AND "
                                "ISNULL(Status, 'A') = 'A' AND (%1 OR %3) "
                                "ORDER BY Lastname, Firstname")
                     .arg(nameStarts(QStringLiteral("Lastname"), argText(args, 1).trimmed()),
                          platform::SqlSurnameFirst(QStringLiteral("Lastname"), QStringLiteral("Firstname")),
                          nameStarts(QStringLiteral("Firstname"), argText(args, 1).trimmed())));
        return;
    }
    const QString all = doctorsWhere({});
    const QString residents = doctorsWhere(QStringLiteral("resident = 'Y'"));
    const QString cardio = doctorsWhere(QStringLiteral("Specialization LIKE '%Cardio%'"));
    const QString vascular = doctorsWhere(QStringLiteral("Specialization LIKE '%Vascular%'"));
    // The modes come in threes, one for each set, but the order within a three varies: 2 counts
    // and 0 lists all doctors, while 6 counts and 5 lists the residents. Each number has to be
    // looked up here, not worked out from its neighbours.
    answerByMode(ctx, args,
                 {{1, Step::Exact, all},
                  {2, Step::Count, all},
                  {0, Step::List, all},
                  {4, Step::Exact, residents},
                  {6, Step::Count, residents},
                  {5, Step::List, residents},
                  {8, Step::Exact, cardio},
                  {9, Step::Count, cardio},
                  {7, Step::List, cardio},
                  {11, Step::Exact, vascular},
                  {12, Step::Count, vascular},
                  {10, Step::List, vascular}},
                 QStringLiteral("DoctorID"));
}

void searchNucMed(ProcedureContext &ctx, const QVariantList &args)
{
    // The inner parentheses are needed: AND binds tighter than OR, so without them a radiologist
    // would pass whatever his status.
    const QString doctors =
        doctorsWhere(QStringLiteral("(Specialization LIKE '%Nuclear%' OR radiologist = 'Y')"));
    // These people come from the employees' table, so their id is an employee number. The alias
    // must agree with the id column named in the call to answerPeople below.
    const QString techs = QStringLiteral(
        "SELECT EmployeeID AS Employeeid, LastName, FirstName, MiddleName FROM PASSWORD..tbPasswordMain "
        "WHERE ISNULL(Status, 'A') = 'A' AND Position LIKE '%Nuclear%'");
    const int mode = argText(args, 0).trimmed().toInt();
    if (mode == 7 || mode == 8 || mode == 9) {
        // Here 7 counts, 8 finds the exact record and 9 lists.
        const Step step = mode == 8 ? Step::Exact : mode == 7 ? Step::Count : Step::List;
        return answerPeople(ctx, techs, QStringLiteral("Employeeid"), step, argText(args, 1));
    }
    // The remaining modes concern doctors. Numbers other than 0, 1 and 2, such as 3, end in the
    // unknown mode error.
    answerByMode(ctx, args, {{1, Step::Exact, doctors}, {2, Step::Count, doctors}, {0, Step::List, doctors}},
                 QStringLiteral("DoctorID"));
}

// The same set as modes 4, 6 and 5 of searchRadiologists, here under 1, 2 and 0.
void searchResidents(ProcedureContext &ctx, const QVariantList &args)
{
    const QString residents = doctorsWhere(QStringLiteral("resident = 'Y'"));
    answerByMode(ctx, args,
                 {{1, Step::Exact, residents}, {2, Step::Count, residents}, {0, Step::List, residents}},
                 QStringLiteral("DoctorID"));
}

void searchSonologists(ProcedureContext &ctx, const QVariantList &args)
{
    // Every active radiologist belongs to this set, whatever his specialization, along with the
    // active doctors whose specialization holds "Sono".
    const QString sonologists =
        doctorsWhere(QStringLiteral("(radiologist = 'Y' OR Specialization LIKE '%Sono%')"));
    answerByMode(ctx, args,
                 {{1, Step::Exact, sonologists}, {2, Step::Count, sonologists}, {0, Step::List, sonologists}},
                 QStringLiteral("DoctorID"));
}

// Revenue codes a section may charge: its own department's codes and the
// codes of no department (medicines); every section of the department for
// the all-sections variant.
QString revenueCodes(const QString &section, bool allSections)
{
    // Ends inside its WHERE clause so that either variant can add its department test with AND. A
    // NULL RecordStatus counts as active, but a NULL risactive drops the code.
    const QString select = QStringLiteral(
        "SELECT c.RevenueID, c.ItemName AS Revenue, ISNULL(c.WithItems, '0') AS WithItems, c.AccountCode, "
        "c.GroupCode, ISNULL(c.SearchInventory, 0) AS SearchInventory, c.LocationID, "
        "ISNULL(c.CashCommunication, 0) AS CashCommunication, c.InvCode "
        "FROM BUILD_FILE..tbCoRevenueCode c WHERE c.risactive = '1' AND ISNULL(c.RecordStatus, 'A') = 'A' ");
    // The section is not looked at in this variant: the departments are those whose code is an
    // active entry of tbRadiologyRevenues.
    if (allSections)
        return select +
               QStringLiteral("AND (ISNULL(c.DepartmentCode, '') = '' OR c.DepartmentCode IN "
                              "(SELECT RevenueID FROM RADIOLOGY..tbRadiologyRevenues WHERE Active = '1'))");
    return select + QStringLiteral("AND (ISNULL(c.DepartmentCode, '') = '' OR c.DepartmentCode = %1)")
                        .arg(lit(section));
}

// The section comes first and the mode second, unlike the searches of people, where the mode
// leads.
void answerRevenueCodes(ProcedureContext &ctx, const QVariantList &args, bool allSections)
{
    const QString from = revenueCodes(argText(args, 0).trimmed(), allSections);
    const int mode = argText(args, 1).trimmed().toInt();
    const QString text = argText(args, 2).trimmed();
    if (mode == 1) {
        // Matches the code alone, never the name, and returns the full record.
        returnQuery(ctx, QStringLiteral("SELECT * FROM (%1) r WHERE r.RevenueID = %2").arg(from, lit(text)));
    } else if (mode == 2) {
        returnQuery(ctx,
                    QStringLiteral("SELECT COUNT(*) AS RecCount FROM (%1) r WHERE r.RevenueID LIKE %2 OR "
                                   "r.Revenue LIKE %2")
                        .arg(from, prefix(text)));
    } else {
        // Any mode but 1 and 2 lands here, a blank one too, so no mode is refused. The condition
        // equals that of the count above, and the two should change together.
        returnQuery(ctx,
                    QStringLiteral("SELECT r.Revenue AS [Description], r.RevenueID AS [Code] FROM (%1) r "
                                   "WHERE r.RevenueID LIKE %2 OR r.Revenue LIKE %2 ORDER BY r.Revenue")
                        .arg(from, prefix(text)));
    }
}

void searchRevenueCodes(ProcedureContext &ctx, const QVariantList &args)
{
    answerRevenueCodes(ctx, args, false);
}
void searchRevenueCodesAllSections(ProcedureContext &ctx, const QVariantList &args)
{
    answerRevenueCodes(ctx, args, true);
}

// The cashier's reading of one code: every code, whatever its department.
void cashSearchRevenueCodes(ProcedureContext &ctx, const QVariantList &args)
{
    // Takes the code from the third value, where the other revenue code searches have their text,
    // and ignores the first two. Neither risactive nor RecordStatus is tested, so a code no longer
    // active is still found.
    returnQuery(ctx, QStringLiteral(
                         "SELECT c.RevenueID, c.ItemName AS Revenue, ISNULL(c.WithItems, '0') AS WithItems, "
                         "c.AccountCode, c.GroupCode, ISNULL(c.SearchInventory, 0) AS SearchInventory, "
                         "c.LocationID, ISNULL(c.CashCommunication, 0) AS CashCommunication, c.InvCode "
                         "FROM BUILD_FILE..tbCoRevenueCode c WHERE c.RevenueID = %1")
                         .arg(lit(argText(args, 2).trimmed())));
}

// Standard operating procedures of a section. Mode 1: those whose title or
// code holds the text; mode 2: the one with that code (the report).
void loadSop(ProcedureContext &ctx, const QVariantList &args)
{
    const QString section = argText(args, 0).trimmed();
    const QString text = argText(args, 1);
    const QString mode = argText(args, 2).trimmed();
    // The section is filled in here, before more text is joined on. Each added condition has a %1
    // of its own, filled separately, so the two cannot be mixed up.
    const QString select = QStringLiteral("SELECT SOPTitle, SOPCode, QPNumber, SOPDescription, Department "
                                          "FROM RADIOLOGY..tbRadioSOP WHERE Department = %1 ")
                               .arg(lit(section));
    // The mode is compared as text, and anything but "2" searches by title or code. With an empty
    // text that search lists the section's procedures that have a title or a code.
    if (mode == QLatin1String("2"))
        returnQuery(ctx, select + QStringLiteral("AND SOPCode = %1").arg(lit(text.trimmed())));
    else
        returnQuery(ctx,
                    select + QStringLiteral("AND (SOPTitle LIKE %1 OR SOPCode LIKE %1) ORDER BY SOPTitle")
                                 .arg(contains(text.trimmed())));
}

} // namespace

// The functions above are local to this source file, so registering them here is what makes them
// reachable by name. A new look-up needs its own line here.
void registerLookup3aProcedures(ProcedureRegistry &registry)
{
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_SearchRadiologists"), searchRadiologists);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_SearchNucMed"), searchNucMed);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_SearchResidentDoctor"), searchResidents);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_SearchSonologists"), searchSonologists);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_SearchRevenueCodes"), searchRevenueCodes);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_SearchRevenueCodes_AllSecs"),
                          searchRevenueCodesAllSections);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spCash_SearchRevenueCodes"), cashSearchRevenueCodes);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_LoadSOP"), loadSop);
}

} // namespace server

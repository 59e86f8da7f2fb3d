// The exam master's procedures: the section's exam list, an exam's quantity,
// format and film row, the exam save, the default film and the exam's
// supplies.
#include "server/procs/all.h"
#include "server/procs/charge_support.h"
#include "server/procs/proc_support.h"

#include "platform/vb/vb.h"

#include <QStringList>

namespace server {

using namespace procs;
using platform::Currency;

namespace {

// The section's own exam master and the condition on one exam's row in it.
struct SectionMaster {
    QString table, condition;
};

SectionMaster sectionMasterOf(const QString &form, const QString &section, const QString &exam)
{
    const QString f = form.trimmed().toUpper();
    auto own = [&](const char *table, const char *id) {
        return SectionMaster{QStringLiteral("BUILD_FILE..%1").arg(QLatin1String(table)),
                             QStringLiteral("%1 = %2").arg(QLatin1String(id), lit(exam))};
    };
    if (f == QLatin1String("XRAY")) return own("tbCoXrayExam", "XrayExamID");
    if (f == QLatin1String("CTSCAN")) return own("tbCoCTExam", "CTExamID");
    if (f == QLatin1String("ULTRA")) return own("tbCoUltraExam", "UltraExamID");
    if (f == QLatin1String("NUCLEAR")) return own("tbCoNucExam", "NucExamID");
    return {QStringLiteral("BUILD_FILE..tbCoOtherRevenue"),
            QStringLiteral("OtherRevenueID = %1 AND OtherSectionID = %2").arg(lit(exam), lit(section))};
}

QString formOfSection(ProcedureContext &ctx, const QString &section)
{
    return scalarText(ctx,
                      QStringLiteral("SELECT Form FROM RADIOLOGY..tbRadiologyRevenues WHERE RevenueID = %1")
                          .arg(lit(section)));
}

// spRadio_ViewExams '<section>', '<status>', '<search>': the section's exams
// of that status whose code or name starts with the search, by name. The
// code comes first: the list opens the exam of the code it shows there.
void viewExams(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("spRadio_ViewExams"), {3});
    const QString section = argText(args, 0).trimmed();
    const QString status = argText(args, 1).trimmed();
    const QString search = argText(args, 2).trimmed();
    returnQuery(
        ctx,
        QStringLiteral("SELECT ItemID AS Code, Description AS Exam, SectionID AS Section, "
                       "RateA AS [Rate A], ReaderFeeA AS [Reader Fee], HMORateA AS [HMO Rate], "
                       "Classification AS Class, Status FROM RADIOLOGY..tbBillExamListing "
                       "WHERE RevenueID = %1 AND ISNULL(Status, 'A') = %2 "
                       "AND (ItemID LIKE %3 OR Description LIKE %3) ORDER BY Description, ItemID")
            .arg(lit(section), lit(status.isEmpty() ? QStringLiteral("A") : status), prefixLike(search)));
}

// spRadio_SearchExamSub '<form>', '<section>', '<exam>': the exam's quantity
// flags, its result format and default film. The open-quantity flag is the
// price list's, which request pricing reads (the save keeps the section's own
// master equal to it); the maximum and isSupply are the section master's.
void searchExamSub(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("spRadio_SearchExamSub"), {3});
    const QString section = argText(args, 1).trimmed();
    const QString exam = argText(args, 2).trimmed();
    const SectionMaster master = sectionMasterOf(argText(args, 0), section, exam);
    returnQuery(ctx, QStringLiteral("SELECT ISNULL(b.OpenQuantity, '0') AS OpenQuantity, "
                                    "ISNULL(m.MaxQty, 1) AS MaxQuantity, ISNULL(b.FormType, '') AS FORMTYPE, "
                                    "ISNULL(f.FormDescription, '') AS FormDescription, "
                                    "ISNULL(d.FilmCode, '') AS FilmCode, ISNULL(i.ItemName, '') AS FilmDesc, "
                                    "ISNULL(m.isSupply, '0') AS isSupply "
                                    "FROM RADIOLOGY..tbBillExamListing b "
                                    "LEFT JOIN %1 m ON %2 "
                                    "LEFT JOIN RADIOLOGY..tbRadioFormFormats f ON f.FormType = b.FormType "
                                    "LEFT JOIN RADIOLOGY..tbInvDefaultFilm d "
                                    "ON d.ItemID = b.ItemID AND d.DepartmentID = b.RevenueID "
                                    "LEFT JOIN INVENTORY..tbinvmaster i ON i.ItemID = d.FilmCode "
                                    "WHERE b.RevenueID = %3 AND b.ItemID = %4")
                         .arg(master.table, master.condition, lit(section), lit(exam)));
}

// The turn of one exam of a section, the first hold of every write of the
// exam's save (its supplies, its row): two saves of one exam take turns,
// and two saves of new exams of one section ("NEW") take turns to draw
// their codes. Saves of two exams never wait for each other.
void takeExamTurn(ProcedureContext &ctx, const QString &section, const QString &exam)
{
    takeKeyTurn(ctx, QStringLiteral("RADIOLOGY..tbBillExamListing"), {section, exam});
}

// The issued code of the section's last exam saved as "NEW" in this session,
// so the statements of the same save that still say "NEW" are filed under it.
QString resolvedExam(ProcedureContext &ctx, const QString &section, const QString &exam)
{
    if (exam.trimmed().compare(QLatin1String("NEW"), Qt::CaseInsensitive) != 0) return exam.trimmed();
    const QString issued = scalarText(
        ctx, QStringLiteral("SELECT ItemID FROM RADIOLOGY..tbRadioExamBuildIssued WHERE RevenueID = %1")
                 .arg(lit(section)));
    return issued.isEmpty() ? exam.trimmed() : issued;
}

// The next free code of a section: its code followed by three digits.
QString nextExamCode(ProcedureContext &ctx, const QString &section)
{
    for (int n = 1;; ++n) {
        const QString code = section + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        if (!hasRow(ctx, QStringLiteral("SELECT 1 FROM RADIOLOGY..tbBillExamListing WHERE RevenueID = %1 "
                                        "AND ItemID = %2")
                             .arg(lit(section), lit(code))))
            return code;
    }
}

const char *const kClasses = "ABCDEFGHIJKLMN";

// spRadio_SaveExamBuild with twenty-two values: section, code ("NEW" for a
// new exam), name, section id, the amounts of classes A to N, status, the
// set the amounts belong to (A exam rates, B reader's fees, C HMO rates,
// D HMO reader's fees), result format and default film. The exam's other
// sets and columns stay as they are.
void saveExamBuild(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("spRadio_SaveExamBuild");
    expectArgs(ctx, args, procedure, {22});
    const QString section = argText(args, 0).trimmed();
    QString exam = argText(args, 1).trimmed();
    if (section.isEmpty()) ctx.raise(QStringLiteral("%1: no section was given.").arg(procedure));
    if (exam.isEmpty()) ctx.raise(QStringLiteral("%1: no exam was given.").arg(procedure));
    takeExamTurn(ctx, section, exam);
    // Each rate is read whole and exactly, as money: "1,500.00" is 1500, and
    // a figure of fifteen digits and more keeps every one of them.
    std::vector<Currency> amounts;
    QStringList names;
    for (int i = 0; i < 14; ++i) {
        const QString name = QStringLiteral("Rate %1").arg(QLatin1Char(kClasses[i]));
        amounts.push_back(typedAmount(ctx, name, argText(args, 4 + i)));
        names << name;
    }
    const QString set = argText(args, 19).trimmed().toUpper();
    QString prefix;
    if (set == QLatin1String("A"))
        prefix = QStringLiteral("Rate");
    else if (set == QLatin1String("B"))
        prefix = QStringLiteral("ReaderFee");
    else if (set == QLatin1String("C"))
        prefix = QStringLiteral("HMORate");
    else if (set == QLatin1String("D"))
        prefix = QStringLiteral("HMOReaderFee");
    else
        ctx.raise(QStringLiteral("%1: no rate set was chosen.").arg(procedure));

    const bool isNew = exam.compare(QLatin1String("NEW"), Qt::CaseInsensitive) == 0;
    if (isNew) {
        exam = nextExamCode(ctx, section);
        execute(ctx,
                QStringLiteral("INSERT INTO RADIOLOGY..tbBillExamListing (RevenueID, ItemID, OpenQuantity, "
                               "FixRate, Status) VALUES (%1, %2, '0', 'N', 'A')")
                    .arg(lit(section), lit(exam)));
        execute(ctx, QStringLiteral("DELETE FROM RADIOLOGY..tbRadioExamBuildIssued WHERE RevenueID = %1")
                         .arg(lit(section)));
        execute(ctx, QStringLiteral("INSERT INTO RADIOLOGY..tbRadioExamBuildIssued (RevenueID, ItemID) "
                                    "VALUES (%1, %2)")
                         .arg(lit(section), lit(exam)));
        // The supplies of the same save went in before the exam had a code.
        execute(ctx, QStringLiteral("UPDATE RADIOLOGY..tbBuildSupplies SET ExamCode = %2 "
                                    "WHERE DepartmentID = %1 AND ExamCode = 'NEW'")
                         .arg(lit(section), lit(exam)));
        const SectionMaster master = sectionMasterOf(formOfSection(ctx, section), section, exam);
        // The window's statements after the save set the exam's flags where
        // they still name it "NEW": they are read as naming the issued code.
        const QString key = master.condition.section(QLatin1Char(' '), 0, 0);
        ctx.aliasKey({master.table.section(QLatin1String(".."), 1), key, QStringLiteral("NEW"), exam});
        ctx.aliasKey(
            {QStringLiteral("tbBillExamListing"), QStringLiteral("ItemID"), QStringLiteral("NEW"), exam});
        if (master.table.endsWith(QLatin1String("tbCoOtherRevenue")))
            execute(ctx, QStringLiteral(
                             "INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, OtherSectionID) "
                             "VALUES (%1, %2)")
                             .arg(lit(exam), lit(section)));
        else
            execute(ctx, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(master.table, key, lit(exam)));
    } else if (!hasRow(ctx, QStringLiteral("SELECT 1 FROM RADIOLOGY..tbBillExamListing WHERE RevenueID = %1 "
                                           "AND ItemID = %2")
                                .arg(lit(section), lit(exam)))) {
        ctx.raise(QStringLiteral("The exam %1 is not an exam of section %2.").arg(exam, section));
    }
    QStringList columns, sets;
    for (int i = 0; i < 14; ++i) {
        columns << prefix + QLatin1Char(kClasses[i]);
        sets << QStringLiteral("%1 = %2").arg(columns.last(), moneyLiteral(amounts[i]));
    }
    const QString listed = QStringLiteral("RevenueID = %1 AND ItemID = %2").arg(lit(section), lit(exam));
    keepAmounts(ctx, names, amounts, [&] {
        execute(ctx,
                QStringLiteral("UPDATE RADIOLOGY..tbBillExamListing SET Description = %1, SectionID = %2, "
                               "Status = %3, Classification = %4, FormType = %5, %6 WHERE %7")
                    .arg(lit(argText(args, 2)), lit(argText(args, 3)), lit(argText(args, 18).trimmed()),
                         lit(set), lit(argText(args, 20).trimmed()), sets.join(QStringLiteral(", ")),
                         listed));
        return amountsOfRow(ctx, QStringLiteral("RADIOLOGY..tbBillExamListing"), listed, columns);
    });
    // The section's own master keeps the name, status and, for the exam and
    // HMO rates, the amounts the other windows' look-ups read there.
    const SectionMaster master = sectionMasterOf(formOfSection(ctx, section), section, exam);
    QStringList own{QStringLiteral("Description = %1").arg(lit(argText(args, 2))),
                    QStringLiteral("Status = %1").arg(lit(argText(args, 18).trimmed()))};
    if (set == QLatin1String("A") || set == QLatin1String("C")) own << sets;
    execute(ctx, QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                     .arg(master.table, own.join(QStringLiteral(", ")), master.condition));
}

// Radiology_BuildInvDefaultFilm '2', film, exam, section, film's department,
// inventory code, location: the exam's default film; an empty film removes it.
void buildInvDefaultFilm(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("Radiology_BuildInvDefaultFilm");
    expectArgs(ctx, args, procedure, {7});
    if (argText(args, 0).trimmed() != QLatin1String("2"))
        ctx.raise(
            QStringLiteral("%1: mode '%2' is not one this server keeps.").arg(procedure, argText(args, 0)));
    const QString section = argText(args, 3).trimmed();
    const QString exam = resolvedExam(ctx, section, argText(args, 2));
    const QString film = argText(args, 1).trimmed();
    execute(ctx,
            QStringLiteral("DELETE FROM RADIOLOGY..tbInvDefaultFilm WHERE ItemID = %1 AND DepartmentID = %2")
                .arg(lit(exam), lit(section)));
    if (film.isEmpty()) return;
    execute(ctx, QStringLiteral(
                     "INSERT INTO RADIOLOGY..tbInvDefaultFilm (ItemID, DepartmentID, RevenueID, FilmCode) "
                     "VALUES (%1, %2, %3, %4)")
                     .arg(lit(exam), lit(section), lit(argText(args, 4).trimmed()), lit(film)));
}

// Radio_SaveBuildSupplies: '0' lists the exam's supplies, '2' removes them
// all, '1' adds one (department, code, description, quantity, location,
// inventory code).
void buildSupplies(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("Radio_SaveBuildSupplies");
    const QString mode = argText(args, 0).trimmed();
    if (mode == QLatin1String("0")) {
        expectArgs(ctx, args, procedure, {3});
        returnQuery(ctx, QStringLiteral("SELECT b.RevenueID, b.ItemID, ISNULL(m.ItemName, '') AS Itemdesc, "
                                        "b.Quantity, ISNULL(b.Location, '') AS Location, "
                                        "ISNULL(b.InventoryCode, '') AS InventoryCode, b.ExamCode "
                                        "FROM RADIOLOGY..tbBuildSupplies b "
                                        "LEFT JOIN INVENTORY..tbinvmaster m ON m.ItemID = b.ItemID "
                                        "WHERE b.DepartmentID = %1 AND b.ExamCode = %2 ORDER BY b.ItemID")
                             .arg(lit(argText(args, 1).trimmed()), lit(argText(args, 2).trimmed())));
        return;
    }
    if (mode == QLatin1String("2")) {
        expectArgs(ctx, args, procedure, {3});
        // The exam's turn is taken before its supplies are cleared: on the
        // department server a save of the same exam under way at another
        // workstation ends first, and this clearing then removes the list it
        // wrote (a clearing does not see rows added after it began), or one
        // begun meanwhile waits and clears this save's list.
        takeExamTurn(ctx, argText(args, 1), argText(args, 2));
        execute(ctx, QStringLiteral("DELETE FROM RADIOLOGY..tbBuildSupplies WHERE DepartmentID = %1 "
                                    "AND ExamCode = %2")
                         .arg(lit(argText(args, 1).trimmed()), lit(argText(args, 2).trimmed())));
        return;
    }
    if (mode == QLatin1String("1")) {
        expectArgs(ctx, args, procedure, {9});
        const QString item = argText(args, 4).trimmed();
        if (item.isEmpty()) ctx.raise(QStringLiteral("%1: a supply needs its item code.").arg(procedure));
        const QString quantity = argText(args, 6).trimmed();
        if (!platform::vb::IsNumeric(quantity))
            ctx.raise(QStringLiteral("%1: the quantity of %2 is not a number.").arg(procedure, item));
        const QString where =
            QStringLiteral("DepartmentID = %1 AND ExamCode = %2 AND ItemID = %3")
                .arg(lit(argText(args, 1).trimmed()), lit(argText(args, 2).trimmed()), lit(item));
        // The exam's one turn, not one per supply: two saves of one exam
        // never take its supplies' turns in two orders, and two exams never
        // wait for each other.
        takeExamTurn(ctx, argText(args, 1), argText(args, 2));
        if (hasRow(ctx, QStringLiteral("SELECT 1 FROM RADIOLOGY..tbBuildSupplies WHERE ") + where))
            ctx.raise(
                QStringLiteral("%1: the supply %2 is already listed for the exam.").arg(procedure, item));
        execute(ctx, QStringLiteral(
                         "INSERT INTO RADIOLOGY..tbBuildSupplies (DepartmentID, ExamCode, RevenueID, "
                         "ItemID, Quantity, Location, InventoryCode) VALUES (%1, %2, %3, %4, %5, %6, %7)")
                         .arg(lit(argText(args, 1).trimmed()), lit(argText(args, 2).trimmed()),
                              lit(argText(args, 3).trimmed()), lit(item),
                              QString::number(platform::vb::CDbl(quantity), 'g', 15),
                              lit(argText(args, 7).trimmed()), lit(argText(args, 8).trimmed())));
        return;
    }
    ctx.raise(QStringLiteral("%1: mode '%2' is not one this server keeps.").arg(procedure, mode));
}

} // namespace

void registerExamMasterProcedures(ProcedureRegistry &registry)
{
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_ViewExams"), viewExams);
    registry.addProcedure(QStringLiteral("Radiology..spRadio_SearchExamSub"), searchExamSub);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_SaveExamBuild"), saveExamBuild);
    registry.addProcedure(QStringLiteral("Radiology..Radiology_BuildInvDefaultFilm"), buildInvDefaultFilm);
    registry.addProcedure(QStringLiteral("Radiology..Radio_SaveBuildSupplies"), buildSupplies);
}

} // namespace server

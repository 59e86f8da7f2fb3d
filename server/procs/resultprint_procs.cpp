// Result printing: the staging of a result for its report and pages, the
// server's result templates and the page layouts of the sections.

#include "platform/vb/wall_clock.h"
#include "server/procs/all.h"
#include "server/procs/proc_support.h"

#include <QDateTime>

namespace server {

using namespace procs;

namespace {

// Looks up one table name for a section. The column name goes into the SQL bare, so it must come
// from code, as both calls in resultPrint do, and not from a client. Callers paste the returned
// name after "RADIOLOGY.." without quoting, which is why it has to pass plainName; an empty return
// means "no such table" and they skip their query.
QString sectionTable(ProcedureContext &ctx, const QString &revenueId, const char *column)
{
    const QString table =
        scalarText(ctx, QStringLiteral("SELECT %1 FROM RADIOLOGY..tbRadiologyRevenues WHERE RevenueID = %2")
                            .arg(QLatin1String(column), lit(revenueId.trimmed())));
    return plainName(table) ? table : QString();
}

// "name, title" (the last ", " parts them) or a "name|position" left as it
// is, as "name|title".
QString nameTitle(const QString &line)
{
    if (line.isEmpty() || line.contains(QLatin1Char('|'))) return line;
    // Searching from the end keeps a comma inside the name: "Cruz, Ana, M.D." becomes "Cruz,
    // Ana|M.D.", not "Cruz|Ana, M.D.".
    const qsizetype at = line.lastIndexOf(QStringLiteral(", "));
    // The bar is added even without a title, so a non-empty line leaves here in two-part form:
    // "Ana Cruz" becomes "Ana Cruz|".
    if (at < 0) return line + QLatin1Char('|');
    return line.left(at).trimmed() + QLatin1Char('|') + line.mid(at + 2).trimmed();
}

// The name alone, by way of nameTitle so that both input forms work: "Ana Cruz, M.D." and "Ana
// Cruz|M.D." both give "Ana Cruz". An empty line stays empty.
QString nameOf(const QString &line)
{
    const QString joined = nameTitle(line);
    return joined.section(QLatin1Char('|'), 0, 0);
}

// A doctor by code as "First Middle Last|Title" ("" for no doctor).
QString doctorNameTitle(ProcedureContext &ctx, const QString &code)
{
    if (code.trimmed().isEmpty()) return QString();
    bool found = false;
    const QString name = scalarText(
        ctx,
        QStringLiteral(
            "SELECT ISNULL(%2, '') + '|' + ISNULL(NULLIF(Title,''),'M.D.') FROM BUILD_FILE..tbCoDoctor "
            "WHERE DoctorID = %1")
            .arg(lit(code.trimmed()),
                 platform::SqlJoinedName({QStringLiteral("Firstname"), QStringLiteral("Middlename"),
                                          QStringLiteral("Lastname")})),
        &found);
    // A code without a doctor row is printed itself in place of the name, with the same default
    // title the query gives a doctor whose Title is null or empty.
    return found ? name : code.trimmed() + QStringLiteral("|M.D.");
}

// A client's date text ("MM/dd/yyyy HH:mm:ss", "MM/dd/yyyy") as the
// server stores dates; NULL when it is none.
QString dateLiteral(const QString &text)
{
    // The formats are tried in order and the first valid reading wins. The return value is
    // finished SQL, either a quoted literal or the bare word NULL, so it goes into a VALUES list
    // as it is; passing it through lit again would store the text instead of a date.
    for (const char *format : {"MM/dd/yyyy HH:mm:ss", "MM/dd/yyyy", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd"}) {
        const QDateTime when = platform::ReadWallClock(text.trimmed(), QLatin1String(format));
        if (when.isValid()) return lit(when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }
    return QStringLiteral("NULL");
}

// Stages one result: the e-mail's 26 values as before; the print paths' 28
// to 31 with what their sections read back worked out here.
void resultPrint(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("RADIOLOGY..spRadio_ResultPrint"), {26, 28, 29, 30, 31});
    // Numbers the arguments from 1, so a(9) is args[8]. The print path reads a(27) to a(31)
    // whatever the count, so it relies on argText accepting an index past the end.
    const auto a = [&](int number) { return argText(args, number - 1); };
    // The order is the argument order: the nth name takes a(n), so a column moved here would
    // receive another argument's value. It holds for the 26-value call only; the print path gives
    // some positions another meaning, such as a(11), ResultDate here but ExamDate there, and
    // a(21), Extra2 here but the chosen version there.
    static const QStringList emailColumns = {QStringLiteral("PatientName"),
                                             QStringLiteral("HospNum"),
                                             QStringLiteral("RequestDoctor"),
                                             QStringLiteral("Examination"),
                                             QStringLiteral("CivilStatus"),
                                             QStringLiteral("Age"),
                                             QStringLiteral("Sex"),
                                             QStringLiteral("IdNum"),
                                             QStringLiteral("RequestNum"),
                                             QStringLiteral("RoomID"),
                                             QStringLiteral("ResultDate"),
                                             QStringLiteral("Interpretation"),
                                             QStringLiteral("Radiologist"),
                                             QStringLiteral("Address"),
                                             QStringLiteral("TelNum"),
                                             QStringLiteral("Extra1"),
                                             QStringLiteral("ControlNum"),
                                             QStringLiteral("UserID"),
                                             QStringLiteral("CoRadiologist1"),
                                             QStringLiteral("Remarks"),
                                             QStringLiteral("Extra2"),
                                             QStringLiteral("Verifier"),
                                             QStringLiteral("CoRadiologist3"),
                                             QStringLiteral("CoRadiologist4"),
                                             QStringLiteral("RevenueID"),
                                             QStringLiteral("ExamDate")};
    if (args.size() == 26) {
        QStringList values;
        // All values are stored as the caller sent them, dates included, with no lookups.
        for (int i = 1; i <= 26; ++i)
            values << lit(a(i));
        // Clears everything staged under this user, rows of the print path included, so one row
        // per user remains after the e-mail staging.
        execute(ctx,
                QStringLiteral("DELETE FROM RADIOLOGY..tbRadioResult WHERE UserID = %1").arg(lit(a(18))));
        // The admission and request numbers are stored a second time as AdmNum and CTNum, the
        // columns by which the print path's delete and printResultTemplate find a row. All parts
        // go through a single arg call, so a "%1" inside a result's text is not taken for a
        // placeholder.
        execute(ctx,
                QStringLiteral("INSERT INTO RADIOLOGY..tbRadioResult (%1, AdmNum, CTNum) VALUES (%2, %3, %4)")
                    .arg(emailColumns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")),
                         lit(a(8)), lit(a(9))));
        return;
    }

    const QString revenueId = a(25).trimmed();
    const QString requestNum = a(9).trimmed();
    // The result date only of a verified result.
    QString resultDate = QStringLiteral("NULL");
    // The caller's text is the default; it stays when no version is asked for, or when the version
    // is not a number or is not found for this request.
    QString interpretation = a(12);
    const QString resultTable = sectionTable(ctx, revenueId, "resultTableName");
    if (!resultTable.isEmpty()) {
        const ResultSet rs =
            ctx.queryOne(QStringLiteral("SELECT ResultDate FROM RADIOLOGY..%1 WHERE RequestNum = %2 AND "
                                        "ISNULL(VerifyByID,'') <> ''")
                             .arg(resultTable, lit(requestNum)));
        // Two cases leave the date at NULL here: no row with a verifier, and a verified row whose
        // ResultDate is itself null.
        if (!rs.rows.empty() && !rs.rows.front().front().isNull())
            resultDate =
                lit(rs.rows.front().front().toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }
    // A chosen version prints that version's text: the number the versions
    // list shows, not the row's place in the history, which other requests'
    // versions and withdrawn texts share.
    const QString version = a(21).trimmed();
    const QString historyTable = sectionTable(ctx, revenueId, "HistoryTableName");
    // The version is put into the query unquoted, so the digit check must come before it.
    if (!version.isEmpty() && !historyTable.isEmpty() && isDigits(version)) {
        bool found = false;
        const QString text = scalarText(
            ctx,
            QStringLiteral("SELECT Interpretation FROM RADIOLOGY..%1 WHERE Version = %2 AND RequestNum = %3")
                .arg(historyTable, version, lit(requestNum)),
            &found);
        // Apostrophes in the history text become backticks; the caller's own text in a(12) is not
        // changed this way.
        if (found) interpretation = QString(text).replace(QLatin1Char('\''), QLatin1Char('`'));
    }
    const QString birth = scalarText(
        ctx, QStringLiteral("SELECT CONVERT(VARCHAR(10), BirthDate, 101) FROM PATIENT_DATA..tbMaster WHERE "
                            "HospNum = %1")
                 .arg(lit(a(2).trimmed())));
    const QString idNum = a(8).trimmed();
    // The last character decides: "20145" counts as admitted and prints IN-PATIENT, while "20145B"
    // or an empty number prints OUT-PATIENT. The empty test must stay first, since back() may not
    // be called on an empty string.
    const bool admitted = !idNum.isEmpty() && idNum.back().isDigit();
    QString numCase = a(31);
    // Only a call with all 31 arguments brings its own case number, and that is kept even when
    // empty; with 28 to 30 it is read from the request.
    if (args.size() < 31)
        numCase = scalarText(ctx, QStringLiteral("SELECT NumCase FROM RADIOLOGY..tbRadiologyRequests WHERE "
                                                 "RequestNum = %1")
                                      .arg(lit(requestNum)));

    // Column and value pairs, kept side by side so that the two lists built below cannot drift
    // apart. Each value is already SQL text, so a new entry needs lit or dateLiteral around it.
    // Several arguments fill two columns, one as sent and one under a second name or cut down to
    // the name, such as a(19) in CoRadiologist1 and Radiologist2.
    const QList<QPair<QString, QString>> row = {
        {QStringLiteral("PatientName"), lit(a(1))},
        {QStringLiteral("HospNum"), lit(a(2))},
        {QStringLiteral("RequestDoctor"), lit(a(3))},
        {QStringLiteral("Doctor"), lit(a(3))},
        {QStringLiteral("Examination"), lit(a(4))},
        {QStringLiteral("CivilStatus"), lit(a(5))},
        {QStringLiteral("Age"), lit(a(6))},
        {QStringLiteral("Sex"), lit(a(7))},
        {QStringLiteral("IdNum"), lit(a(8))},
        {QStringLiteral("AdmNum"), lit(a(8))},
        {QStringLiteral("RequestNum"), lit(a(9))},
        {QStringLiteral("CTNum"), lit(a(9))},
        {QStringLiteral("RoomID"), lit(a(10))},
        {QStringLiteral("RoomNo"), lit(a(10))},
        {QStringLiteral("ExamDate"), dateLiteral(a(11))},
        {QStringLiteral("Interpretation"), lit(interpretation)},
        {QStringLiteral("Radiologist"), lit(nameTitle(a(13)))},
        {QStringLiteral("Address"), lit(a(14))},
        {QStringLiteral("TelNum"), lit(a(15))},
        {QStringLiteral("Extra1"), lit(a(16))},
        {QStringLiteral("ControlNum"), lit(a(17))},
        {QStringLiteral("UserID"), lit(a(18))},
        {QStringLiteral("CoRadiologist1"), lit(a(19))},
        {QStringLiteral("Radiologist2"), lit(nameOf(a(19)))},
        {QStringLiteral("Remarks"), lit(a(20))},
        {QStringLiteral("VersionNum"), lit(version)},
        {QStringLiteral("RadiologistID"), lit(a(22))},
        {QStringLiteral("Verifier"), lit(doctorNameTitle(ctx, a(22)))},
        {QStringLiteral("CoRadiologist3"), lit(a(23))},
        {QStringLiteral("Radiologist3"), lit(nameOf(a(23)))},
        {QStringLiteral("CoRadiologist4"), lit(a(24))},
        {QStringLiteral("RevenueID"), lit(a(25))},
        {QStringLiteral("TransDate"), dateLiteral(a(26))},
        {QStringLiteral("Equipment"), lit(a(27))},
        {QStringLiteral("Radiologist3ID"), lit(a(29))},
        {QStringLiteral("TechID"), lit(a(30))},
        {QStringLiteral("numCase"), lit(numCase)},
        {QStringLiteral("ResultDate"), resultDate},
        {QStringLiteral("BirthDate"), lit(birth)},
        {QStringLiteral("Transplant"),
         lit(admitted ? QStringLiteral("IN-PATIENT") : QStringLiteral("OUT-PATIENT"))},
    };
    QStringList columns, values;
    for (const auto &[column, value] : row) {
        columns << column;
        values << value;
    }
    // Replaces only this user's row for the same admission number, so rows staged for other
    // admissions stay. The request number is not part of the key: staging a second request under
    // the same user and admission takes the place of the first. The delete has to run before the
    // insert, or it would remove the new row as well.
    execute(ctx, QStringLiteral("DELETE FROM RADIOLOGY..tbRadioResult WHERE UserID = %1 AND AdmNum = %2")
                     .arg(lit(a(18)), lit(a(8))));
    execute(ctx, QStringLiteral("INSERT INTO RADIOLOGY..tbRadioResult (%1) VALUES (%2)")
                     .arg(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
}

// Text made safe inside an RTF template.
QString rtfText(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            out += QLatin1Char('\\') + c;
        else if (c.unicode() > 127)
            out += QStringLiteral("\\u%1?").arg(qint16(c.unicode()));
        else if (c.unicode() >= 32)
            out += c;
    }
    return out;
}

// The section's template (else the department's, RevenueID '') with the
// staged row's values in place of its [[Column]] marks; the staged text as
// the interpretation. No row without a staged row.
void printResultTemplate(ProcedureContext &ctx, const QVariantList &args)
{
    // Reads what resultPrint staged, so that call must come first with the same request, patient
    // and user. The four converted dates get names of their own beside the plain columns, so a
    // template can use [[ResDate]] for the formatted text.
    const ResultSet staged = ctx.queryOne(
        QStringLiteral(
            "SELECT CONVERT(VARCHAR(19),ResultDate) AS ResDate, CONVERT(VARCHAR(11),ExamDate) AS ExDate, "
            "CONVERT(VARCHAR(19),GETDATE()) AS dateToday, CONVERT(VARCHAR(19),TransDate) AS TransaDate, * "
            "FROM RADIOLOGY..tbRadioResult WHERE CTNum = %1 AND HospNum = %2 AND UserID = %3")
            .arg(lit(argText(args, 0).trimmed()), lit(argText(args, 1).trimmed()),
                 lit(argText(args, 2).trimmed())));
    // Interpretation has to stay last: the loop below fills the first nine from the template and
    // the tenth is appended after it.
    const QStringList columns = {QStringLiteral("Header"),  QStringLiteral("Footer1"),
                                 QStringLiteral("Footer2"), QStringLiteral("Footer3"),
                                 QStringLiteral("Footer4"), QStringLiteral("Footer5"),
                                 QStringLiteral("Footer6"), QStringLiteral("Header2"),
                                 QStringLiteral("Header3"), QStringLiteral("Interpretation")};
    if (staged.rows.empty()) {
        ctx.returnResult(textResult(columns));
        return;
    }
    const auto &values = staged.rows.front();
    // Looks a staged column up by name, ignoring case. A null value and an unknown name both give
    // an empty string, so a mark with a misspelt column vanishes from the output.
    auto value = [&](const QString &name) {
        for (size_t i = 0; i < staged.fields.size(); ++i)
            if (staged.fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return values[i].isNull() ? QString() : values[i].toString();
        return QString();
    };
    const QString revenueId = value(QStringLiteral("RevenueID"));
    ResultSet tpl =
        ctx.queryOne(QStringLiteral("SELECT * FROM RADIOLOGY..tbRadioResultTemplate WHERE RevenueID = %1")
                         .arg(lit(revenueId)));
    // The fallback is for the whole row: a section with its own template row gets empty text for a
    // part it leaves empty, not the department's.
    if (tpl.rows.empty())
        tpl = ctx.queryOne(
            QStringLiteral("SELECT * FROM RADIOLOGY..tbRadioResultTemplate WHERE RevenueID = ''"));
    QStringList out;
    for (const QString &column : columns.mid(0, 9)) {
        QString text;
        if (!tpl.rows.empty())
            for (size_t i = 0; i < tpl.fields.size(); ++i)
                if (tpl.fields[i].name.compare(column, Qt::CaseInsensitive) == 0)
                    text = tpl.rows.front()[i].toString();
        // Each [[Column]] mark takes the staged value.
        qsizetype at = 0;
        // With "Name: [[PatientName]]" the mark opens at 6 and closes at 19; the name is the 11
        // characters from 8, and 15 characters from 6 are replaced.
        while ((at = text.indexOf(QStringLiteral("[["), at)) >= 0) {
            const qsizetype end = text.indexOf(QStringLiteral("]]"), at);
            // A mark that is never closed ends the replacing, and the rest of the text stays as
            // written.
            if (end < 0) break;
            const QString replacement =
                rtfText(value(text.mid(at + 2, end - at - 2)).replace(QLatin1Char('`'), QLatin1Char('\'')))
                    .replace(QLatin1Char('\''), QLatin1Char('`'));
            text.replace(at, end + 2 - at, replacement);
            // Continues behind the inserted value, so a "[[" within a patient's data is not
            // expanded in its turn.
            at += replacement.size();
        }
        out << text;
    }
    // The interpretation goes out as staged, without the RTF escaping and mark replacement the
    // template parts get.
    out << value(QStringLiteral("Interpretation"));
    ctx.returnResult(textResult(columns, {out}));
}

// The layout row of a section for the preview ('0') or printing ('1'); the
// department's row (RevenueID '') when the section has none of its own.
void printResultAlignment(ProcedureContext &ctx, const QVariantList &args)
{
    const QString mode = argText(args, 0).trimmed();
    const QString revenueId = argText(args, 1).trimmed();
    // Shared by both queries, so the caller receives the same columns in the same order whichever
    // row answers.
    const QString columns = QStringLiteral(
        "DLeftMargin, DTopMargin, DRightMargin, DBottomMargin, BodyLeftMargin, BodyTopMargin, "
        "BodyRightMargin, "
        "BodyBottomMargin, HTop, HP1Top, HP1Right, HP2Top, HP2Left, HP2Right, HPL1Top, HPL1Bottom, HPL1Left, "
        "HPL1Right, HPL2Top, HPL2Left, HPL2Right, F1Top, F1bottom, F2Top, F2Right, F3Top, F3Left, F4Top, "
        "F4Bottom, F5Top, F6Top");
    const QString own =
        QStringLiteral("SELECT %1 FROM RADIOLOGY..tbRadioPrintAlignment WHERE RevenueID = %2 AND "
                       "Mode = %3")
            .arg(columns, lit(revenueId), lit(mode));
    // The test covers section and mode together: a section with a row for printing only still gets
    // the department's layout in the preview.
    if (hasRow(ctx, own)) {
        returnQuery(ctx, own);
        return;
    }
    returnQuery(ctx,
                QStringLiteral("SELECT %1 FROM RADIOLOGY..tbRadioPrintAlignment WHERE RevenueID = '' AND "
                               "Mode = %2")
                    .arg(columns, lit(mode)));
}

} // namespace

// The handlers above are local to this file, so this registration is the way other code reaches
// them.
void registerResultPrintProcedures(ProcedureRegistry &registry)
{
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_ResultPrint"), resultPrint);
    registry.addProcedure(QStringLiteral("Radiology..spRadio_PrintResultTemplate"), printResultTemplate);
    registry.addProcedure(QStringLiteral("Radiology..spRadio_PrintResultAlignment"), printResultAlignment);
}

} // namespace server

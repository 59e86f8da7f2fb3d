/*
 * Checks the update flag, builds a command file from the table's line codes and the server's date,
 * and starts it. RunRisUpdate drives the two helpers in order: date mark first, then the lines
 * that carry it. A step that raises ends the run before the start.
 */
#include "common/self_update.h"

#include "common/server_time.h"
#include "common/session.h"
#include "common/statements.h"
#include "platform/files/checked_file.h"
#include "platform/services/services.h"
#include "platform/vb/vb.h"

#include <QDir>
#include <QFile>

#include <exception>

namespace ModFunc {

// The slashes have to go because the mark becomes part of a file name: 3/7/2025 turns into
// 3.7.2025.
QString RisUpdateDateMark(const QDate &date)
{
    return platform::vb::FormatDateTime(QVariant(date), platform::vb::vbShortDate)
        .replace(QLatin1Char('/'), QLatin1Char('.'));
}

QStringList RisUpdateLines(const QStringList &lineCodes, const QString &dateMark)
{
    static const QString marker = QStringLiteral("{date}");
    QStringList lines;
    for (const QString &code : lineCodes) {
        // Only a marker at the very end counts; elsewhere it is left as written. With the mark
        // 3.7.2025, "Ris{date}" gives "Ris_3.7.2025.exe" plus the switches.
        if (code.endsWith(marker, Qt::CaseSensitive)) {
            lines << code.left(code.size() - marker.size()) + QLatin1Char('_') + dateMark +
                         QStringLiteral(".exe /c /i /q /h /r /k /y");
            lines << QStringLiteral("F");
        } else {
            lines << code;
        }
    }
    return lines;
}

void RunRisUpdate()
{
    try {
        platform::Recordset flag = common::Open(common::statements::UpdateAvailable());
        // No row counts as "0", no update.
        const QString value = flag.Eof() ? QStringLiteral("0") : flag.Text(0);
        flag.Close();
        if (value != QLatin1String("1")) return;

        const QString path = QDir(platform::ProgramFolder()).filePath(RisUpdateFileName);
        // The lines of an earlier update must not run again.
        if (QFile::exists(path) && !QFile::remove(path)) return;

        // The server's date, so the file name does not hang on this workstation's clock.
        const QString dateMark = RisUpdateDateMark(StoredProcs::GetServerToday().date());
        QStringList codes;
        platform::Recordset rs = common::Open(common::statements::UpdateLines());
        for (; !rs.Eof(); rs.MoveNext())
            codes << rs.Text(QStringLiteral("lineCode"));
        rs.Close();

        QByteArray text;
        for (const QString &line : RisUpdateLines(codes, dateMark))
            text += line.toUtf8() + '\n';
        // A partly written file is never started: it does not bear its name.
        platform::WriteWholeFile(path, text);
        platform::RunCommandFile(path, platform::CommandWait::Detached);
    } catch (const std::exception &) {
        // The program is ending: nothing to tell anyone.
    }
}

} // namespace ModFunc

// The demo department's spell-check dictionary: the word list the build
// writes beside the program (dictionaries/wl.txt), each word with its code,
// as the options window's rebuild stores it. Without the file (a server
// started by a tool from another folder) the dictionary stays empty.

#include "server/demo/demo_people.h"
#include "server/engine/server.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace server::demo {

namespace {

// The word code of the dictionary (the client's modSpellCheck::GetSoundex;
// the server may not use the client's code, so the rules stand here too).
QString wordCode(const QString &word)
{
    if (word.isEmpty()) return QString();
    const QString upper = word.toUpper();
    QString code(upper.at(0));
    bool used[10] = {};
    for (qsizetype i = 1; i < upper.size() && code.size() < 4; ++i) {
        char digit = 0;
        switch (upper.at(i).unicode()) {
        case 'B':
        case 'F':
        case 'P':
        case 'V':
            digit = '1';
            break;
        case 'C':
        case 'G':
        case 'J':
        case 'K':
        case 'Q':
        case 'S':
        case 'X':
        case 'Z':
            digit = '2';
            break;
        case 'D':
        case 'T':
            digit = '3';
            break;
        case 'L':
            digit = '4';
            break;
        case 'M':
        case 'N':
            digit = '5';
            break;
        case 'R':
            digit = '8';
            break;
        default:
            break;
        }
        if (!digit || used[digit - '0']) continue;
        used[digit - '0'] = true;
        code += QLatin1Char(digit);
    }
    while (code.size() < 4)
        code += QLatin1Char(' ');
    return code;
}

} // namespace

void loadDictionary(Session &session)
{
    QFile file(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("dictionaries/wl.txt")));
    if (!file.open(QIODevice::ReadOnly)) return;
    auto insert = session.prepareNative(
        QStringLiteral("INSERT INTO BUILD_FILE.Dictionary (word, Soundex) VALUES (?, ?)"),
        {QStringLiteral("BUILD_FILE")});
    // Code page 1252 and Latin-1 agree on every letter a word list holds.
    for (const QByteArray &raw : file.readAll().split('\n')) {
        QString word = QString::fromLatin1(raw).remove(QLatin1Char('\r')).remove(QLatin1Char('\'')).trimmed();
        if (word.isEmpty()) continue;
        insert->run({word, wordCode(word)});
    }
}

} // namespace server::demo

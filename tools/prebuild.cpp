// prebuild: builds the ready folders a new data folder is copied from (the
// empty server at the current schema, and the demo department), so that a
// first start copies a few megabytes instead of building them.
//
//   prebuild [--noon] FOLDER [empty|demo]...
//
// Without a kind both are built. --noon builds them with the server's clock
// running from noon of the day (for tests that run on that clock, so that
// the demo's requests of the day are there whatever the hour). The word list
// the demo department's dictionary is read from is the one beside this
// program: build it beside the programs that will copy the folders.

#include "platform/vb/wall_clock.h"
#include "server/dialect/dialect.h"
#include "server/engine/ready_folders.h"

#include "platform/database/database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (!args.isEmpty() && args.first() == QLatin1String("--noon")) {
        args.removeFirst();
        const QDateTime noon = platform::WallClock(QDate::currentDate(), QTime(12, 0));
        static QElapsedTimer since;
        since.start();
        server::dialect::setClock([noon] { return noon.addMSecs(since.elapsed()); });
    }
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: prebuild [--noon] FOLDER [empty|demo]...\n");
        return 2;
    }
    const QString root = args.takeFirst();
    if (args.isEmpty()) args = QStringList{QStringLiteral("empty"), QStringLiteral("demo")};
    for (const QString &kind : args) {
        if (kind != QLatin1String("empty") && kind != QLatin1String("demo")) {
            std::fprintf(stderr, "prebuild: no such kind of folder: %s\n", qPrintable(kind));
            return 2;
        }
        QElapsedTimer timer;
        timer.start();
        try {
            server::buildReadyFolder(root, kind == QLatin1String("demo"));
        } catch (const platform::DbError &e) {
            std::fprintf(stderr, "prebuild: %s\n", qPrintable(e.Description()));
            return 1;
        }
        std::printf("%s: %lld ms\n", qPrintable(kind), static_cast<long long>(timer.elapsed()));
    }
    return 0;
}

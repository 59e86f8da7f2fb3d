#include "fingerprint_virtual.h"

#include "support/ui.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>

#include <cstdlib>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace fingerprint_test {

QString VirtualReaderSocket()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/fpv-XXXXXX"));
    static const QString path = [] {
        const QString p = dir.path() + QStringLiteral("/reader");
        setenv("FP_VIRTUAL_DEVICE", QFile::encodeName(p).constData(), 1);
        return p;
    }();
    return path;
}

bool SendToReader(const QString &command)
{
    // The reader opens its socket when it is first used.
    if (!ui::WaitFor([] { return QFile::exists(VirtualReaderSocket()); })) return false;
    const QByteArray path = QFile::encodeName(VirtualReaderSocket());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof(address.sun_path)) return false;
    memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // The reader accepts on this thread's event loop: never block here.
    bool ok = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    const QByteArray text = command.toUtf8();
    ok = ok && ::write(fd, text.constData(), size_t(text.size())) == text.size();
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    // The reader closes the connection once it has read the command; a
    // second connection before that would make it drop this one.
    ok = ok && ui::WaitFor([fd] {
             char c;
             return ::read(fd, &c, 1) == 0;
         });
    ::close(fd);
    return ok;
}

platform::fingerprint::Template EnrolOnReader(const QString &id)
{
    namespace fp = platform::fingerprint;
    auto op = fp::OpenDevices()->NewRegistration();
    fp::Template result;
    bool connected = false, done = false;
    QObject::connect(op.get(), &fp::Registration::DevConnected, [&] { connected = true; });
    QObject::connect(op.get(), &fp::Registration::Done, [&](const fp::Template &t) {
        result = t;
        done = true;
    });
    op->Start();
    if (!ui::WaitFor([&] { return connected; })) return {};
    for (int i = 0; i < 5 && !done; ++i)
        SendToReader(QStringLiteral("SCAN ") + id);
    ui::WaitFor([&] { return done; });
    return result;
}

} // namespace fingerprint_test

// The libfprint readers, driven through libfprint's virtual reader.

#include "support/fingerprint_virtual.h"

#include "platform/devices/fingerprint.h"

#include "support/ui.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

using namespace platform::fingerprint;
using fingerprint_test::SendToReader;

namespace {

struct Enrolment {
    std::vector<int> qualities;
    int pictures = 0;
    bool connected = false, disconnected = false;
    int error = -1;
    Template result;
    bool done = false;

    void watch(Registration &op)
    {
        QObject::connect(&op, &Registration::DevConnected, [this] { connected = true; });
        QObject::connect(&op, &Registration::DevDisconnected, [this] { disconnected = true; });
        QObject::connect(&op, &Registration::SampleReady, [this](const QImage &) { ++pictures; });
        QObject::connect(&op, &Registration::SampleQuality, [this](int q) { qualities.push_back(q); });
        QObject::connect(&op, &Registration::Done, [this](const Template &t) {
            result = t;
            done = true;
        });
        QObject::connect(&op, &Registration::Error, [this](int code) { error = code; });
    }
};

class FingerprintReaderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { fingerprint_test::VirtualReaderSocket(); }

    // Enrols the finger that the virtual reader knows by id.
    Template enrol(const QString &id)
    {
        auto op = OpenDevices()->NewRegistration();
        Enrolment e;
        e.watch(*op);
        op->Start();
        EXPECT_TRUE(ui::WaitFor([&] { return e.connected; }));
        for (int i = 0; i < 5 && !e.done; ++i)
            EXPECT_TRUE(SendToReader("SCAN " + id));
        EXPECT_TRUE(ui::WaitFor([&] { return e.done; }));
        return e.result;
    }

    Sample verify(std::vector<Template> registered, const std::vector<QString> &fingers)
    {
        auto reader = OpenDevices()->Item(1);
        Sample got;
        bool arrived = false;
        QObject::connect(reader.get(), &Reader::SampleAcquired, [&](const Sample &s) {
            got = s;
            arrived = true;
        });
        reader->Verify(std::move(registered));
        for (const QString &finger : fingers)
            EXPECT_TRUE(SendToReader("SCAN " + finger));
        EXPECT_TRUE(ui::WaitFor([&] { return arrived; }));
        return got;
    }
};

TEST_F(FingerprintReaderTest, TheVirtualReaderIsTheOneReader)
{
    auto devices = OpenDevices();
    ASSERT_EQ(devices->Count(), 1);
    EXPECT_NE(devices->Item(1), nullptr);
    EXPECT_EQ(devices->Item(0), nullptr);
    EXPECT_EQ(devices->Item(2), nullptr);
}

TEST_F(FingerprintReaderTest, RegistrationCountsGoodSamplesAndDeliversAStorableTemplate)
{
    auto op = OpenDevices()->NewRegistration();
    Enrolment e;
    e.watch(*op);
    op->Start();
    ASSERT_TRUE(ui::WaitFor([&] { return e.connected; }));
    ASSERT_TRUE(SendToReader("SCAN alice-thumb"));
    ASSERT_TRUE(SendToReader("RETRY 2")); // the finger was off centre
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(SendToReader("SCAN alice-thumb"));
    ASSERT_TRUE(ui::WaitFor([&] { return e.done; }));

    EXPECT_EQ(e.qualities, (std::vector<int>{QualityGood, QualityNoCentralRegion, QualityGood, QualityGood,
                                             QualityGood, QualityGood}));
    EXPECT_EQ(e.pictures, 5);
    EXPECT_EQ(e.error, -1);
    ASSERT_FALSE(e.result.IsEmpty());
    EXPECT_FALSE(e.result.InstanceID().isEmpty());

    // The stored bytes come back as a template the reader accepts.
    Template stored;
    EXPECT_EQ(stored.Import(e.result.Export()), 0);
    EXPECT_EQ(stored.Export(), e.result.Export());
}

TEST_F(FingerprintReaderTest, ReaderErrorEndsTheRegistration)
{
    auto op = OpenDevices()->NewRegistration();
    Enrolment e;
    e.watch(*op);
    op->Start();
    ASSERT_TRUE(ui::WaitFor([&] { return e.connected; }));
    ASSERT_TRUE(SendToReader("ERROR 0"));
    ASSERT_TRUE(ui::WaitFor([&] { return e.error >= 0; }));
    EXPECT_FALSE(e.done);
}

TEST_F(FingerprintReaderTest, TheReaderDecidesTheMatch)
{
    const Template alice = enrol("alice-index");
    const Template bob = enrol("bob-index");
    ASSERT_FALSE(alice.IsEmpty());
    ASSERT_FALSE(bob.IsEmpty());

    const Sample match = verify({alice}, {"alice-index"});
    EXPECT_TRUE(match.Converted);
    EXPECT_EQ(match.Matched, 0);

    const Sample refused = verify({alice}, {"bob-index"});
    EXPECT_TRUE(refused.Converted);
    EXPECT_EQ(refused.Matched, -1);

    // Several enrolled fingers: the one that matches is named. This reader
    // cannot identify, so it takes a finger per template tried.
    const Sample second = verify({alice, bob}, {"bob-index", "bob-index"});
    EXPECT_EQ(second.Matched, 1);
}

TEST_F(FingerprintReaderTest, CancelledVerificationReportsNothing)
{
    const Template alice = enrol("alice-ring");
    auto reader = OpenDevices()->Item(1);
    int reports = 0;
    QObject::connect(reader.get(), &Reader::SampleAcquired, [&](const Sample &) { ++reports; });
    reader->Verify({alice});
    reader->Cancel();
    // The reader is free again: a new verification gets the next finger.
    const Sample next = verify({alice}, {"alice-ring"});
    EXPECT_EQ(next.Matched, 0);
    EXPECT_EQ(reports, 0);
}

TEST_F(FingerprintReaderTest, BytesThatAreNoTemplateAreRefused)
{
    Template t;
    EXPECT_NE(t.Import(QByteArray("not a print")), 0);
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_NE(t.Import(QByteArray()), 0);
}

// Runs in a fresh process: the library has not looked for readers yet.
[[noreturn]] void noReaderChild()
{
    unsetenv("FP_VIRTUAL_DEVICE");
    auto devices = OpenDevices();
    if (devices->Count() != 0) std::exit(2); // a real reader is attached to this machine
    auto op = devices->NewRegistration();
    bool disconnected = false, connected = false;
    QObject::connect(op.get(), &Registration::DevDisconnected, [&] { disconnected = true; });
    QObject::connect(op.get(), &Registration::DevConnected, [&] { connected = true; });
    op->Start();
    const bool ok = ui::WaitFor([&] { return disconnected; }) && !connected && devices->Item(1) == nullptr;
    std::exit(ok ? 0 : 1);
}

// Without a reader (a fresh process with no virtual reader and no USB
// reader attached) there is nothing to count and a registration says the
// device is not there.
TEST(FingerprintNoReaderTest, RegistrationReportsTheMissingDevice)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(noReaderChild(), ::testing::ExitedWithCode(0), "");
}

} // namespace

namespace {

// A virtual reader of its own in `folder`, unplugged; the child's exit status.
int unplugReader(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder + "/unplugged");
    setenv("FP_VIRTUAL_DEVICE", path.constData(), 1);
    auto devices = OpenDevices();
    if (devices->Count() != 1) return 3;
    auto op = devices->NewRegistration();
    bool connected = false, disconnected = false;
    QObject::connect(op.get(), &Registration::DevConnected, [&] { connected = true; });
    QObject::connect(op.get(), &Registration::DevDisconnected, [&] { disconnected = true; });
    op->Start();
    if (!ui::WaitFor([&] { return connected && QFile::exists(QString::fromLocal8Bit(path)); })) return 4;
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    memcpy(address.sun_path, path.constData(), size_t(path.size()));
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        ::write(fd, "UNPLUG", 6) != 6)
        return 5;
    if (!ui::WaitFor([&] { return disconnected; })) return 6;
    // The reader is gone for the windows opened afterwards.
    return OpenDevices()->Count() == 0 ? 0 : 7;
}

// Runs in a fresh process; its folder is removed before the process ends.
[[noreturn]] void unplugChild()
{
    int status = 0;
    {
        QTemporaryDir dir;
        status = unplugReader(dir.path());
    }
    std::exit(status);
}

TEST(FingerprintUnplugTest, UnpluggedReaderIsReportedAndNoLongerCounted)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(unplugChild(), ::testing::ExitedWithCode(0), "");
}

} // namespace

#include "platform/services/services.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <vector>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

namespace heapready {

long minorFaults()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (QByteArray line; !(line = status.readLine()).isEmpty();)
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Whether the system maps pages ahead at a call (Linux 5.14 on).
bool mapsAhead()
{
#ifdef __linux__
    const long page = sysconf(_SC_PAGESIZE);
    void *p = mmap(nullptr, size_t(page), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return false;
    const bool maps = madvise(p, size_t(page), 23 /* MADV_POPULATE_WRITE */) == 0;
    munmap(p, size_t(page));
    return maps;
#else
    return false;
#endif
}

// Blocks of a page written, as a session's cache takes its pages: the
// faults they cost.
long faultsWriting(std::vector<void *> &held, int blocks)
{
    const long before = minorFaults();
    for (int i = 0; i < blocks; ++i) {
        void *block = std::malloc(4096);
        std::memset(block, 1, 4096);
        held.push_back(block);
    }
    return minorFaults() - before;
}

// The process's heap as the program keeps it: a large block (a long
// result's) comes from the heap, not from a mapping of its own made afresh
// each time. Its free top made ready: the work that follows writes those
// pages without a fault each (the work before paid one a page), what the
// heap held before is as it was, and the process holds no more than was
// asked beyond what it held. In a process of its own: the heap's choice is
// the whole process's.
TEST(HeapReady, FreedMemoryIsKeptAndTheFreeTopMappedAtOnceNoMoreThanAsked)
{
    if (!mapsAhead()) GTEST_SKIP() << "the system maps no pages ahead (before Linux 5.14)";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            platform::KeepFreedMemoryForReuse();
            std::free(std::malloc(1 << 20)); // the heap grown by the top it keeps
            // The heap's free top taken, so that the block does not fit in it.
            const size_t top = mallinfo2().keepcost;
            void *rest = top > (1 << 20) ? std::malloc(top - (1 << 20)) : nullptr;
            char *large = static_cast<char *>(std::malloc(16 << 20));
            const bool largeFromHeap = large + (16 << 20) <= static_cast<char *>(sbrk(0));
            std::free(large);
            std::free(rest);
            std::vector<void *> held;
            char *kept = static_cast<char *>(std::malloc(64 * 1024));
            std::memset(kept, 'k', 64 * 1024);
            const long unready = faultsWriting(held, 512);
            const long resident = residentKb();
            const bool ready = platform::ReadyHeapForWork(8 << 20);
            const long grown = residentKb() - resident;
            const long afterReady = faultsWriting(held, 1024);
            bool keptAsItWas = true;
            for (int i = 0; i < 64 * 1024; ++i)
                keptAsItWas = keptAsItWas && kept[i] == 'k';
            std::fprintf(stderr,
                         "large block from the heap %d; faults unready %ld, after ready %ld; ready %d; "
                         "grown %ld kB; kept %d\n",
                         int(largeFromHeap), unready, afterReady, int(ready), grown, int(keptAsItWas));
            // Where the system maps the heap by more than a page at a fault
            // (huge pages for every mapping), the faults cannot show it.
            const bool faultsShow = unready >= 400;
            const bool sound = largeFromHeap && ready && (!faultsShow || afterReady < 64) &&
                               grown <= 8 * 1024 + 512 && keptAsItWas;
            std::_Exit(sound ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace heapready

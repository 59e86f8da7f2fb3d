#pragma once
// A workstation of a test that waits for a write another one holds: the
// moment the holder of an "at the same moment" test lets go, so that the
// test knows the wait happened instead of sleeping and hoping it did. On the
// department server the server says so (a session of the test's database
// waits for a lock); on the embedded server, where a writer waits for the
// file's one write lock by trying again and again, the watched connection's
// tries are counted.
//
//   testwait::LockWaits waits(*db);        // the connection that will wait
//   std::thread other([&] {
//       hold();                            // takes the write
//       testwait::Eventually([&] { return waits.seen(); });
//       commit();                          // lets the waiting save go on
//   });
//   save(*db);

#include <memory>

namespace platform {
class Connection;
}

namespace testwait {

class LockWaits {
public:
    // Watches `waiter`, an open connection to either server, from now on
    // (on the embedded server until its CommandTimeout is changed).
    explicit LockWaits(platform::Connection &waiter);
    ~LockWaits();
    LockWaits(const LockWaits &) = delete;
    LockWaits &operator=(const LockWaits &) = delete;

    // True once the connection waits, or has waited, for a write another
    // holds. (On the department server: while any session of its database
    // waits for a lock.) Safe to call from another thread.
    bool seen() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace testwait

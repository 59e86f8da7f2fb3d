#pragma once
// The workstation's time zone for a part of a test: the process's zone (TZ)
// set to an IANA name while the object lives, and the one before put back.
// The program's local times, the embedded server's clock and a clock a test
// fixes (a local date and time) are then that zone's.
//
//   const WorkstationZone manila("Asia/Manila");

#include <QByteArray>

class WorkstationZone {
public:
    explicit WorkstationZone(const char *zone);
    ~WorkstationZone();
    WorkstationZone(const WorkstationZone &) = delete;
    WorkstationZone &operator=(const WorkstationZone &) = delete;

private:
    bool had_;
    QByteArray before_;
};

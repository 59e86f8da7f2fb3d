/*
 * Changes TZ and calls tzset after each change, so that the C library takes up the new zone.
 */
#include "support/workstation_zone.h"

#include <QtGlobal>

#include <ctime>

WorkstationZone::WorkstationZone(const char *zone)
    : had_(qEnvironmentVariableIsSet("TZ")), before_(qgetenv("TZ"))
{
    qputenv("TZ", zone);
    tzset();
}

WorkstationZone::~WorkstationZone()
{
    // An empty TZ is not the same as none, so a variable that was missing is removed again.
    if (had_)
        qputenv("TZ", before_);
    else
        qunsetenv("TZ");
    tzset();
}

/*
 * Opens the test case's department before the windows start and lets go of it after they end.
 */
#include "support/either_server_windows.h"

void EitherServerWindows::SetUp()
{
    department = place_.open(GetParam());
    RequestWindowSuite::SetUp();
}

void EitherServerWindows::TearDown()
{
    RequestWindowSuite::TearDown();
    department.reset();
}

-- Log-in rows are never closed: every row of an employee stays open, and the
-- remarks of a log-in period belong to its newest row. The employee's open
-- rows are read through this index, newest first, so the remarks read back
-- are those of the row they are written to.
DROP INDEX IF EXISTS ixUserLoginEmployee;
CREATE INDEX ixUserLoginEmployee ON tbRadiology_UserLogin(EmployeeID, LogOutDate, logsequence DESC);

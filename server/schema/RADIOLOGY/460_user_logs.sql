-- The user-log viewer reads a user's log-ins over a span of days: through
-- the employee and the day the row was opened, or the day alone when every
-- user is listed.
CREATE INDEX ixUserLoginEmployeeDate ON tbRadiology_UserLogin(EmployeeID, LogInDate);
CREATE INDEX ixUserLoginDate ON tbRadiology_UserLogin(LogInDate);
-- The log of the communication module (the wards' request messages), which
-- the user-log viewer lists beside the program's own: one row per action.
CREATE TABLE tbRadiology_CommuLog (
    LogID INTEGER NOT NULL PRIMARY KEY,
    EmployeeID TEXT COLLATE RADCI,
    LogDate DATETIME COLLATE RADDATE,
    Activities TEXT COLLATE RADCI
);
CREATE INDEX ixCommuLogEmployeeDate ON tbRadiology_CommuLog(EmployeeID, LogDate);
CREATE INDEX ixCommuLogDate ON tbRadiology_CommuLog(LogDate);

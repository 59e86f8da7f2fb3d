-- Employees. Password holds a salted slow hash (Argon2), never the password.
CREATE TABLE tbPasswordMain (
    EmployeeID TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    LastName TEXT COLLATE RADCI,
    FirstName TEXT COLLATE RADCI,
    MiddleName TEXT COLLATE RADCI,
    Initial TEXT COLLATE RADCI,
    Position TEXT COLLATE RADCI,
    OriginalDepartment TEXT COLLATE RADCI,
    Password TEXT COLLATE RADCI,
    UserRights TEXT COLLATE RADCI,
    CanSetup TEXT COLLATE RADCI DEFAULT '0',
    Status TEXT COLLATE RADCI DEFAULT 'A'
);
CREATE INDEX ixPasswordDept ON tbPasswordMain(OriginalDepartment);

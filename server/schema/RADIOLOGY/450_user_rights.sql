-- The numbered rights an administrator gives to a user (1 to 51), each with
-- the name shown in the user-rights window and whether it is offered ("A").
CREATE TABLE tbRadioUserSettings (
    ItemID TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    Description TEXT COLLATE RADCI,
    Status TEXT COLLATE RADCI DEFAULT 'A'
);
-- The radiology sections a user belongs to: a two-character code, its name,
-- its department and whether it is offered ("A").
CREATE TABLE tbRadioSection (
    RadioSectionID TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    RadioSection TEXT COLLATE RADCI,
    departmentID TEXT COLLATE RADCI,
    Status TEXT COLLATE RADCI DEFAULT 'A'
);
-- The program access entries: a number, a description and "A" (active) or
-- "I" (inactive), with when they were changed last.
CREATE TABLE tbRadioProgramAccess (
    AccessID INTEGER NOT NULL PRIMARY KEY,
    Description TEXT COLLATE RADCI,
    Status TEXT COLLATE RADCI DEFAULT 'A',
    DateUpdated DATETIME COLLATE RADDATE
);
-- Who last saved an employee's verification rights, and when.
ALTER TABLE tbVerifyRights ADD COLUMN UpdatedBy TEXT COLLATE RADCI;
ALTER TABLE tbVerifyRights ADD COLUMN DateUpdated DATETIME COLLATE RADDATE;

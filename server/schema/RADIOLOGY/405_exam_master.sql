-- The department's machines, offered by the exam master.
CREATE TABLE tbRadioBuildMachines (
    MachineID TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    MachineName TEXT COLLATE RADCI
);
-- The code the exam master's save last issued to a new exam of a section:
-- the statements of the same save that name the exam "NEW" are filed under it.
CREATE TABLE tbRadioExamBuildIssued (
    RevenueID TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    ItemID TEXT COLLATE RADCI NOT NULL
);

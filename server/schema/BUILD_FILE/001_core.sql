-- Masters shared by the hospital: doctors, rooms, civil status, revenue codes,
-- section exam masters, companies, holidays and the shared user log.
CREATE TABLE tbCoDoctor (
    DoctorID TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    Title TEXT COLLATE RADCI,
    Lastname TEXT COLLATE RADCI,
    Firstname TEXT COLLATE RADCI,
    Middlename TEXT COLLATE RADCI,
    Specialization TEXT COLLATE RADCI,
    Position TEXT COLLATE RADCI,
    userid TEXT COLLATE RADCI,
    radiologist TEXT COLLATE RADCI,
    resident TEXT COLLATE RADCI,
    Status TEXT COLLATE RADCI DEFAULT 'A'
);
CREATE INDEX ixDoctorUser ON tbCoDoctor(userid);
CREATE TABLE tbCoRoomClass (
    RoomClassID TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    Description TEXT COLLATE RADCI
);
CREATE TABLE tbCoStation (
    StationID TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    Description TEXT COLLATE RADCI
);
CREATE TABLE tbCoRoom (
    RoomID TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    Description TEXT COLLATE RADCI,
    RoomClassID TEXT COLLATE RADCI,
    stationID TEXT COLLATE RADCI,
    RoomRate MONEY
);
CREATE TABLE tbCoCivilStatus (
    civilStatusId TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    civilStatus TEXT COLLATE RADCI
);
CREATE TABLE tbCoRevenueCode (
    RevenueID TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    ItemName TEXT COLLATE RADCI,
    LocationID TEXT COLLATE RADCI,
    DepartmentCode TEXT COLLATE RADCI,
    risactive TEXT COLLATE RADCI DEFAULT '0',
    RecordStatus TEXT COLLATE RADCI DEFAULT 'A'
);
CREATE TABLE tbCoCompany (
    AccountNum TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    Company TEXT COLLATE RADCI,
    HMOClass TEXT COLLATE RADCI
);
CREATE TABLE tbcoHolidays (
    HolidayID INTEGER PRIMARY KEY AUTOINCREMENT,
    HolidayDate DATETIME COLLATE RADDATE,
    HolidayName TEXT COLLATE RADCI,
    isFixed TEXT COLLATE RADCI DEFAULT '1',
    Status TEXT COLLATE RADCI DEFAULT '1'
);
-- Rows of the shared user log (who did what, in which section).
CREATE TABLE tbUserLog (
    LogID INTEGER PRIMARY KEY AUTOINCREMENT,
    EmployeeID TEXT COLLATE RADCI,
    Module TEXT COLLATE RADCI,
    Activity TEXT COLLATE RADCI,
    LogDate DATETIME COLLATE RADDATE
);
-- The exam masters of the sections that keep their exams apart; every other
-- section's exams are in the other-revenue master below.
-- @template exam_master Table=tbCoCTExam IdColumn=CTExamID
-- @template exam_master Table=tbCoXrayExam IdColumn=XrayExamID
-- @template exam_master Table=tbCoUltraExam IdColumn=UltraExamID
-- @template exam_master Table=tbCoNucExam IdColumn=NucExamID
CREATE TABLE tbCoOtherRevenue (
    OtherRevenueID TEXT COLLATE RADCI NOT NULL,
    OtherSectionID TEXT COLLATE RADCI NOT NULL,
    Description TEXT COLLATE RADCI,
    RateA FLOAT,
    RateB FLOAT,
    RateC FLOAT,
    RateD FLOAT,
    RateE FLOAT,
    RateF FLOAT,
    RateG FLOAT,
    RateH FLOAT,
    RateI FLOAT,
    RateJ FLOAT,
    RateK FLOAT,
    RateL FLOAT,
    RateM FLOAT,
    RateN FLOAT,
    ICURate FLOAT,
    HMOICURate FLOAT,
    HMORateA FLOAT,
    HMORateB FLOAT,
    HMORateC FLOAT,
    HMORateD FLOAT,
    HMORateE FLOAT,
    HMORateF FLOAT,
    HMORateG FLOAT,
    HMORateH FLOAT,
    HMORateI FLOAT,
    HMORateJ FLOAT,
    HMORateK FLOAT,
    HMORateL FLOAT,
    HMORateM FLOAT,
    HMORateN FLOAT,
    Unrestricted TEXT COLLATE RADCI DEFAULT '0',
    FixRate TEXT COLLATE RADCI DEFAULT 'N',
    Status TEXT COLLATE RADCI DEFAULT 'A',
    PRIMARY KEY (OtherRevenueID, OtherSectionID)
);
CREATE TABLE TBCOHSEXAM (
    HSEXAMID TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    Description TEXT COLLATE RADCI,
    ProfFeeA MONEY,
    ProfFeeB MONEY,
    ProfFeeC MONEY,
    ProfFeeD MONEY,
    ProfFeeE MONEY
);

-- Ward requests (nurse communication), the nursing log book and discharge notices.
CREATE TABLE tbNurseCommunicationFile (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    ReferenceNum TEXT COLLATE RADCI,
    idnum TEXT COLLATE RADCI,
    HospNum TEXT COLLATE RADCI,
    ItemID TEXT COLLATE RADCI,
    Revenueid TEXT COLLATE RADCI,
    RequestType TEXT COLLATE RADCI,
    RecordStatus TEXT COLLATE RADCI DEFAULT '',
    Quantity FLOAT,
    Amount MONEY,
    RequestDate DATETIME COLLATE RADDATE,
    processdate DATETIME COLLATE RADDATE,
    Reason TEXT COLLATE RADCI,
    StationID TEXT COLLATE RADCI,
    UserID TEXT COLLATE RADCI
);
CREATE INDEX ixNurseCommIdNum ON tbNurseCommunicationFile(idnum, ItemID);
CREATE TABLE tbNurseLogbook (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    ReferenceNum TEXT COLLATE RADCI,
    Idnum TEXT COLLATE RADCI,
    Revenueid TEXT COLLATE RADCI,
    ItemID TEXT COLLATE RADCI,
    Packageid TEXT COLLATE RADCI,
    RequestDate DATETIME COLLATE RADDATE,
    RequestPrintDate DATETIME COLLATE RADDATE
);
CREATE TABLE tbnursedischargenotice (
    idnum TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    NoticeDate DATETIME COLLATE RADDATE,
    StationID TEXT COLLATE RADCI,
    Remarks TEXT COLLATE RADCI
);

-- Sections, their set-up rows and options, numbered settings, log-in rows,
-- rights, charge-slip counters, the exam price list and the section table
-- family with the request view the worklists read.
CREATE TABLE tbRadiologyRevenues (
    RevenueID TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    Gtype INTEGER,
    Description TEXT COLLATE RADCI,
    Form TEXT COLLATE RADCI,
    DeptNum TEXT COLLATE RADCI,
    SectionName TEXT COLLATE RADCI,
    RefNumSuffix TEXT COLLATE RADCI,
    Active TEXT COLLATE RADCI DEFAULT '1',
    Common TEXT COLLATE RADCI DEFAULT '0',
    LocationID TEXT COLLATE RADCI,
    RequestTableName TEXT COLLATE RADCI,
    resultTableName TEXT COLLATE RADCI,
    HistoryTableName TEXT COLLATE RADCI,
    ChargeSlipNum INTEGER
);
-- One set-up row per section (Department = the section's RevenueID).
-- Switches hold the text '1' or '0'; the three truth-value columns are BIT.
CREATE TABLE tbRadioSetup (
    Department TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    CashBasis TEXT COLLATE RADCI,
    Markup TEXT COLLATE RADCI,
    PMarkUp TEXT COLLATE RADCI,
    Operator TEXT COLLATE RADCI,
    company TEXT COLLATE RADCI,
    CompanyMarkUp TEXT COLLATE RADCI,
    FileNumber TEXT COLLATE RADCI,
    FileNoPrefix TEXT COLLATE RADCI,
    HighestMarkUpLimit TEXT COLLATE RADCI,
    HMarkUpLimitOperator TEXT COLLATE RADCI,
    BeyondRegHrsMarkUp TEXT COLLATE RADCI,
    BeyondRegHrsMarkUpOperator TEXT COLLATE RADCI,
    BeyondRegHrsFrom TEXT COLLATE RADCI,
    BeyondRegHrsTo TEXT COLLATE RADCI,
    MarkUpOperator TEXT COLLATE RADCI,
    ERPatientMarkUp TEXT COLLATE RADCI,
    ERPatientOperator TEXT COLLATE RADCI,
    HolidayMarkUp TEXT COLLATE RADCI,
    HolidayOperator TEXT COLLATE RADCI,
    HMOFileNum TEXT COLLATE RADCI,
    CashFileNum TEXT COLLATE RADCI,
    MerovinFileNum TEXT COLLATE RADCI,
    ResultEdit TEXT COLLATE RADCI,
    CancelRequestByStatus TEXT COLLATE RADCI,
    PACSProvider TEXT COLLATE RADCI,
    ChargeSlipSetup TEXT COLLATE RADCI,
    UpdatedBy TEXT COLLATE RADCI,
    Pacs TEXT COLLATE RADCI DEFAULT '0',
    Bonzi TEXT COLLATE RADCI DEFAULT '0',
    Merlin TEXT COLLATE RADCI DEFAULT '0',
    Dictation TEXT COLLATE RADCI DEFAULT '0',
    ResultUpdateOnlyByRadiologist TEXT COLLATE RADCI DEFAULT '0',
    VerifyByFingerPrint TEXT COLLATE RADCI DEFAULT '0',
    ResultDLL TEXT COLLATE RADCI DEFAULT '0',
    ResultFormatted TEXT COLLATE RADCI DEFAULT '0',
    ExStat TEXT COLLATE RADCI DEFAULT '0',
    ExPortable TEXT COLLATE RADCI DEFAULT '0',
    ExBeyond TEXT COLLATE RADCI DEFAULT '0',
    ExER TEXT COLLATE RADCI DEFAULT '0',
    ExHoliday TEXT COLLATE RADCI DEFAULT '0',
    Signature TEXT COLLATE RADCI DEFAULT '0',
    ImagingReason TEXT COLLATE RADCI DEFAULT '0',
    AddNurseRequests TEXT COLLATE RADCI DEFAULT '0',
    CompanyRates TEXT COLLATE RADCI DEFAULT '0',
    OPDRequestForm TEXT COLLATE RADCI DEFAULT '0',
    CashRequestForm TEXT COLLATE RADCI DEFAULT '0',
    AdmRequestForm TEXT COLLATE RADCI DEFAULT '0',
    UnifiedSections TEXT COLLATE RADCI DEFAULT '0',
    AutoPrintForms TEXT COLLATE RADCI DEFAULT '0',
    MultipleFormat TEXT COLLATE RADCI DEFAULT '0',
    SelectFormat TEXT COLLATE RADCI DEFAULT '0',
    Film TEXT COLLATE RADCI DEFAULT '0',
    FilmStockCard TEXT COLLATE RADCI DEFAULT '0',
    MerovinIn TEXT COLLATE RADCI DEFAULT '0',
    MerovinOut TEXT COLLATE RADCI DEFAULT '0',
    MerovinCash TEXT COLLATE RADCI DEFAULT '0',
    ERIn TEXT COLLATE RADCI DEFAULT '0',
    EROut TEXT COLLATE RADCI DEFAULT '0',
    ERCash TEXT COLLATE RADCI DEFAULT '0',
    OutsideDoctors TEXT COLLATE RADCI DEFAULT '0',
    SupplyNoPrice TEXT COLLATE RADCI DEFAULT '0',
    ColorScheme TEXT COLLATE RADCI DEFAULT '0',
    WalkIn TEXT COLLATE RADCI DEFAULT '0',
    ClientForm TEXT COLLATE RADCI DEFAULT '0',
    LoginID TEXT COLLATE RADCI DEFAULT '0',
    BGImage TEXT COLLATE RADCI DEFAULT '0',
    ItemPF TEXT COLLATE RADCI DEFAULT '0',
    ItemReader TEXT COLLATE RADCI DEFAULT '0',
    ZeroSupply TEXT COLLATE RADCI DEFAULT '0',
    ReasonEdit TEXT COLLATE RADCI DEFAULT '0',
    VerifyByPassword TEXT COLLATE RADCI DEFAULT '0',
    EditResultSameUser TEXT COLLATE RADCI DEFAULT '0',
    DraftBySameUser TEXT COLLATE RADCI DEFAULT '0',
    cancelRequestby TEXT COLLATE RADCI DEFAULT '0',
    EvaluCashBaseWalkIn TEXT COLLATE RADCI DEFAULT '0',
    EvaluCashBaseOPD TEXT COLLATE RADCI DEFAULT '0',
    EvaluCashBaseIPD TEXT COLLATE RADCI DEFAULT '0',
    AllowOPDRequest TEXT COLLATE RADCI DEFAULT '0',
    AllowPrepaidRequest TEXT COLLATE RADCI DEFAULT '0',
    AllowZeroOnHand TEXT COLLATE RADCI DEFAULT '0',
    AllowICURate TEXT COLLATE RADCI DEFAULT '0',
    AllowERRate TEXT COLLATE RADCI DEFAULT '0',
    FileNoSetup BIT,
    SeparateRFCS BIT DEFAULT 0,
    SchedPerExam BIT DEFAULT 0,
    LastUpdate DATETIME COLLATE RADDATE
);
CREATE TABLE tbRadioOptions (
    RevenueID TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    DischargeNotice BIT DEFAULT 0,
    EnableRadioPF BIT DEFAULT 0
);
CREATE TABLE tbrissettings (
    SettingID INTEGER NOT NULL,
    SettingName TEXT COLLATE RADCI NOT NULL,
    SettingValue TEXT COLLATE RADCI NOT NULL
);
CREATE INDEX ixRisSettingsId ON tbrissettings(SettingID);
-- Log-in rows; logsequence is unique so that two log-ins can never share one.
CREATE TABLE tbRadiology_UserLogin (
    logsequence INTEGER NOT NULL PRIMARY KEY,
    EmployeeID TEXT COLLATE RADCI,
    LogInDate DATETIME COLLATE RADDATE,
    LogOutDate DATETIME COLLATE RADDATE,
    Remarks TEXT COLLATE RADCI,
    WorkstationDate TEXT COLLATE RADCI
);
CREATE INDEX ixUserLoginEmployee ON tbRadiology_UserLogin(EmployeeID, LogOutDate);
CREATE TABLE tbRadioLogRemarks (
    LogID INTEGER PRIMARY KEY AUTOINCREMENT,
    EmployeeID TEXT COLLATE RADCI,
    Remark1 TEXT COLLATE RADCI,
    Remark2 TEXT COLLATE RADCI,
    Remark3 TEXT COLLATE RADCI,
    Remark4 TEXT COLLATE RADCI,
    Remark5 TEXT COLLATE RADCI,
    Remark6 TEXT COLLATE RADCI,
    LogDate DATETIME COLLATE RADDATE
);
CREATE TABLE tbRadioUserRights (
    EmployeeID TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    RadioSectionID TEXT COLLATE RADCI,
    EmployeeRights TEXT COLLATE RADCI,
    VerifyRights TEXT COLLATE RADCI,
    isActive BIT DEFAULT 1,
    UpdatedBy TEXT COLLATE RADCI,
    DateUpdated DATETIME COLLATE RADDATE
);
CREATE TABLE tbRadioDumpUserRights (
    EmployeeID TEXT COLLATE RADCI NOT NULL,
    RightsID TEXT COLLATE RADCI
);
CREATE INDEX ixDumpRightsEmployee ON tbRadioDumpUserRights(EmployeeID);
-- Workstation access flags, keyed by the Windows user name of the workstation.
CREATE TABLE tbRadioAccess (
    WindowsUserName TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    ResultEntry TEXT COLLATE RADCI DEFAULT '1',
    Charging TEXT COLLATE RADCI DEFAULT '1',
    PrevResults TEXT COLLATE RADCI DEFAULT '1'
);
CREATE TABLE tbRadDefaultRadiologist (
    RevenueID TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    Code TEXT COLLATE RADCI,
    LastName TEXT COLLATE RADCI,
    FirstName TEXT COLLATE RADCI,
    MiddleName TEXT COLLATE RADCI
);
CREATE TABLE tbRadBG (
    ID INTEGER PRIMARY KEY,
    BGImage IMAGE
);
CREATE TABLE tbFingerPrint (
    Empnum TEXT COLLATE RADCI NOT NULL,
    Finger INTEGER,
    FingerPrint IMAGE
);
-- Charge-slip counters: each holds the number to issue next.
CREATE TABLE tbCTOpd (
    CSlip INTEGER
);
CREATE TABLE tbXROpd (
    CSlip INTEGER
);
CREATE TABLE tbULOpd (
    CSlip INTEGER
);
CREATE TABLE tbmriopd (
    CSlip INTEGER
);
CREATE TABLE tbMammoSlip (
    RefNum INTEGER
);
CREATE TABLE tbOBULOPD (
    CSlip INTEGER
);
CREATE TABLE tbNucSlip (
    ChargeSlip INTEGER
);
-- Exam price list: one row per section and exam, fees per rate class A..N.
CREATE TABLE tbBillExamListing (
    RevenueID TEXT COLLATE RADCI NOT NULL,
    ItemID TEXT COLLATE RADCI NOT NULL,
    Description TEXT COLLATE RADCI,
    SectionID TEXT COLLATE RADCI,
    Classification TEXT COLLATE RADCI,
    RateA MONEY,
    RateB MONEY,
    RateC MONEY,
    RateD MONEY,
    RateE MONEY,
    RateF MONEY,
    RateG MONEY,
    RateH MONEY,
    RateI MONEY,
    RateJ MONEY,
    RateK MONEY,
    RateL MONEY,
    RateM MONEY,
    RateN MONEY,
    ReaderFeeA MONEY,
    ReaderFeeB MONEY,
    ReaderFeeC MONEY,
    ReaderFeeD MONEY,
    ReaderFeeE MONEY,
    ReaderFeeF MONEY,
    ReaderFeeG MONEY,
    ReaderFeeH MONEY,
    ReaderFeeI MONEY,
    ReaderFeeJ MONEY,
    ReaderFeeK MONEY,
    ReaderFeeL MONEY,
    ReaderFeeM MONEY,
    ReaderFeeN MONEY,
    HMOReaderFeeA MONEY,
    HMOReaderFeeB MONEY,
    HMOReaderFeeC MONEY,
    HMOReaderFeeD MONEY,
    HMOReaderFeeE MONEY,
    HMOReaderFeeF MONEY,
    HMOReaderFeeG MONEY,
    HMOReaderFeeH MONEY,
    HMOReaderFeeI MONEY,
    HMOReaderFeeJ MONEY,
    HMOReaderFeeK MONEY,
    HMOReaderFeeL MONEY,
    HMOReaderFeeM MONEY,
    HMOReaderFeeN MONEY,
    ProfFeeA MONEY,
    ProfFeeB MONEY,
    ProfFeeC MONEY,
    ProfFeeD MONEY,
    ProfFeeE MONEY,
    ProfFeeF MONEY,
    ProfFeeG MONEY,
    ProfFeeH MONEY,
    ProfFeeI MONEY,
    ProfFeeJ MONEY,
    ProfFeeK MONEY,
    ProfFeeL MONEY,
    ProfFeeM MONEY,
    ProfFeeN MONEY,
    HMORateA MONEY,
    HMORateB MONEY,
    HMORateC MONEY,
    HMORateD MONEY,
    HMORateE MONEY,
    HMORateF MONEY,
    HMORateG MONEY,
    HMORateH MONEY,
    HMORateI MONEY,
    HMORateJ MONEY,
    HMORateK MONEY,
    HMORateL MONEY,
    HMORateM MONEY,
    HMORateN MONEY,
    ChargeCount INTEGER,
    isEmailCharge TEXT COLLATE RADCI DEFAULT '0',
    isFreeItem TEXT COLLATE RADCI DEFAULT '0',
    OpenQuantity TEXT COLLATE RADCI DEFAULT '0',
    FixRate TEXT COLLATE RADCI DEFAULT 'N',
    Status TEXT COLLATE RADCI DEFAULT 'A',
    ReportGroup TEXT COLLATE RADCI,
    ReportGroupName TEXT COLLATE RADCI,
    FormType TEXT COLLATE RADCI,
    PRIMARY KEY (RevenueID, ItemID)
);
CREATE TABLE tbRISPatientEmailAddresses (
    HospNum TEXT COLLATE RADCI NOT NULL,
    EmailAddress TEXT COLLATE RADCI,
    SortOrder INTEGER
);
CREATE TABLE tbRadioSpecialHMORates (
    ItemID TEXT COLLATE RADCI NOT NULL,
    RevenueID TEXT COLLATE RADCI NOT NULL,
    HMO TEXT COLLATE RADCI NOT NULL,
    Rate FLOAT,
    PRIMARY KEY (ItemID, RevenueID, HMO)
);
CREATE TABLE tbRadioFileNumbers (
    HospNum TEXT COLLATE RADCI NOT NULL,
    RevenueID TEXT COLLATE RADCI NOT NULL,
    FileNum TEXT COLLATE RADCI,
    PRIMARY KEY (HospNum, RevenueID)
);
-- Interpretation codes per section form, and the general ones.
-- @template interpretation_codes Table=tbULInterpretation
-- @template interpretation_codes Table=tbXRInterpretation
-- @template interpretation_codes Table=tbCTInterpretation
-- @template interpretation_codes Table=tbMRIInterpretation
-- @template interpretation_codes Table=tbMMInterpretation
-- @template interpretation_codes Table=tbOBInterpretation
-- @template interpretation_codes Table=tbNUInterpretation
-- @template interpretation_codes Table=tbInterpretationTempMaster
CREATE TABLE tbRIS_ExamList (
    studyuid TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    imagestatus TEXT COLLATE RADCI,
    procedure_date DATETIME COLLATE RADDATE
);
-- Appointments booked for a section; Status '' booked, 'P' present, 'R' revoked.
CREATE TABLE tbUltraAppointment (
    PatientNo INTEGER PRIMARY KEY AUTOINCREMENT,
    PatientName TEXT COLLATE RADCI,
    Procedure TEXT COLLATE RADCI,
    Doctor TEXT COLLATE RADCI,
    AppointmentDate DATETIME COLLATE RADDATE,
    Time TEXT COLLATE RADCI,
    ContactNo TEXT COLLATE RADCI,
    Recordedby TEXT COLLATE RADCI,
    RevenueID TEXT COLLATE RADCI,
    Status TEXT COLLATE RADCI DEFAULT '',
    DateRecorded DATETIME COLLATE RADDATE
);
CREATE INDEX ixUltraAppointmentDate ON tbUltraAppointment(RevenueID, AppointmentDate);
CREATE TABLE tbRISPatientQueueNo (
    RefNum TEXT COLLATE RADCI,
    HospNum TEXT COLLATE RADCI,
    QueueNo TEXT COLLATE RADCI,
    TransDate DATETIME COLLATE RADDATE
);
-- The section table family. Every section form has a request, a result and a
-- result-history table of one common layout, so that one view can list them;
-- each line below creates one from its template (server/schema/templates).
-- @template section_request Table=tbXRRequest
-- @template section_result Table=tbXRResult
-- @template section_history Table=tbXrResultHistory
-- @template section_request Table=tbCTRequest
-- @template section_result Table=tbCTResult
-- @template section_history Table=tbCTResultHistory
-- @template section_request Table=tbULRequest
-- @template section_result Table=tbULResult
-- @template section_history Table=tbUltraResultHistory
-- @template section_request Table=tbMRIRequest
-- @template section_result Table=tbMRIResult
-- @template section_history Table=tbMRIResultHistory
-- @template section_request Table=tbMammoMaster
-- @template section_result Table=tbMammoResult
-- @template section_history Table=tbMAMMOResultHistory
-- @template section_request Table=tbOBULRequest
-- @template section_result Table=tbOBULResult
-- @template section_history Table=tbOBResultHistory
-- @template section_request Table=tbNucMaster
-- @template section_result Table=tbNucLogBook
-- @template section_history Table=tbNucResultHistory
-- @template section_request Table=tbRequestMaster
-- @template section_result Table=tbResultMaster
-- @template section_history Table=tbRadioResultHistory
-- Every requested exam of every section, as the worklists read it. A view over
-- the section request and result tables, so it can never disagree with them.
-- Status: 'X' no result yet, 'Y' result drafted, 'V' verified; swfin 'C' when
-- the request is cancelled (the mammography and nuclear tables keep their
-- cancel marks in swmrk and RequestStatus).
CREATE VIEW tbRadiologyRequests AS
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, q.swfin AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum,
       CASE WHEN r.RequestNum IS NULL THEN 'X' WHEN r.VerifyDate IS NOT NULL THEN 'V' ELSE 'Y' END AS Status,
       r.ResultDate, r.VerifyDate, r.VerifyByID, r.isReleased, r.RadCode, r.CoRadiologist1, r.CoRadiologist2, r.resident,
       r.editedby, r.transcribedby, r.verifiedby, NULL AS DcrDate, 'XRAY' AS SectionForm
  FROM tbXRRequest q LEFT JOIN tbXRResult r ON r.RequestNum = q.RequestNum
UNION ALL
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, q.swfin AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum,
       CASE WHEN r.RequestNum IS NULL THEN 'X' WHEN r.VerifyDate IS NOT NULL THEN 'V' ELSE 'Y' END AS Status,
       r.ResultDate, r.VerifyDate, r.VerifyByID, r.isReleased, r.RadCode, r.CoRadiologist1, r.CoRadiologist2, r.resident,
       r.editedby, r.transcribedby, r.verifiedby, NULL AS DcrDate, 'CTSCAN' AS SectionForm
  FROM tbCTRequest q LEFT JOIN tbCTResult r ON r.RequestNum = q.RequestNum
UNION ALL
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, q.swfin AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum,
       CASE WHEN r.RequestNum IS NULL THEN 'X' WHEN r.VerifyDate IS NOT NULL THEN 'V' ELSE 'Y' END AS Status,
       r.ResultDate, r.VerifyDate, r.VerifyByID, r.isReleased, r.RadCode, r.CoRadiologist1, r.CoRadiologist2, r.resident,
       r.editedby, r.transcribedby, r.verifiedby, NULL AS DcrDate, 'ULTRA' AS SectionForm
  FROM tbULRequest q LEFT JOIN tbULResult r ON r.RequestNum = q.RequestNum
UNION ALL
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, q.swfin AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum,
       CASE WHEN r.RequestNum IS NULL THEN 'X' WHEN r.VerifyDate IS NOT NULL THEN 'V' ELSE 'Y' END AS Status,
       r.ResultDate, r.VerifyDate, r.VerifyByID, r.isReleased, r.RadCode, r.CoRadiologist1, r.CoRadiologist2, r.resident,
       r.editedby, r.transcribedby, r.verifiedby, NULL AS DcrDate, 'MRI' AS SectionForm
  FROM tbMRIRequest q LEFT JOIN tbMRIResult r ON r.RequestNum = q.RequestNum
UNION ALL
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, COALESCE(NULLIF(q.swmrk,''), q.swfin) AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum,
       CASE WHEN r.RequestNum IS NULL THEN 'X' WHEN r.VerifyDate IS NOT NULL THEN 'V' ELSE 'Y' END AS Status,
       r.ResultDate, r.VerifyDate, r.VerifyByID, r.isReleased, r.RadCode, r.CoRadiologist1, r.CoRadiologist2, r.resident,
       r.editedby, r.transcribedby, r.verifiedby, NULL AS DcrDate, 'MAMMO' AS SectionForm
  FROM tbMammoMaster q LEFT JOIN tbMammoResult r ON r.RequestNum = q.RequestNum
UNION ALL
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, q.swfin AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum,
       CASE WHEN r.RequestNum IS NULL THEN 'X' WHEN r.VerifyDate IS NOT NULL THEN 'V' ELSE 'Y' END AS Status,
       r.ResultDate, r.VerifyDate, r.VerifyByID, r.isReleased, r.RadCode, r.CoRadiologist1, r.CoRadiologist2, r.resident,
       r.editedby, r.transcribedby, r.verifiedby, NULL AS DcrDate, 'OBULTRA' AS SectionForm
  FROM tbOBULRequest q LEFT JOIN tbOBULResult r ON r.RequestNum = q.RequestNum
UNION ALL
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, COALESCE(NULLIF(q.RequestStatus,''), q.swfin) AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum,
       CASE WHEN r.RequestNum IS NULL THEN 'X' WHEN r.VerifyDate IS NOT NULL THEN 'V' ELSE 'Y' END AS Status,
       r.ResultDate, r.VerifyDate, r.VerifyByID, r.isReleased, r.RadCode, r.CoRadiologist1, r.CoRadiologist2, r.resident,
       r.editedby, r.transcribedby, r.verifiedby, NULL AS DcrDate, 'NUCLEAR' AS SectionForm
  FROM tbNucMaster q LEFT JOIN tbNucLogBook r ON r.RequestNum = q.RequestNum
UNION ALL
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, q.swfin AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum,
       CASE WHEN r.RequestNum IS NULL THEN 'X' WHEN r.VerifyDate IS NOT NULL THEN 'V' ELSE 'Y' END AS Status,
       r.ResultDate, r.VerifyDate, r.VerifyByID, r.isReleased, r.RadCode, r.CoRadiologist1, r.CoRadiologist2, r.resident,
       r.editedby, r.transcribedby, r.verifiedby, NULL AS DcrDate, 'OTHER' AS SectionForm
  FROM tbRequestMaster q LEFT JOIN tbResultMaster r ON r.RequestNum = q.RequestNum;

-- The request searches' views again, each row with the form of the section
-- table it comes from, as the request view names it (190_worklist.sql): a
-- search reads the requests it picked through the request view from those
-- sections' parts alone, rather than looking each number up in every
-- section's table.
DROP VIEW tbRadiologyRequestKeys;
CREATE VIEW tbRadiologyRequestKeys AS
SELECT RequestNum, RevenueID, RefNum, LastName, TransDate, XrayNum, swfin, swfin AS Mark, 'XRAY' AS SectionForm FROM tbXRRequest
UNION ALL
SELECT RequestNum, RevenueID, RefNum, LastName, TransDate, XrayNum, swfin, swfin AS Mark, 'CTSCAN' AS SectionForm FROM tbCTRequest
UNION ALL
SELECT RequestNum, RevenueID, RefNum, LastName, TransDate, XrayNum, swfin, swfin AS Mark, 'ULTRA' AS SectionForm FROM tbULRequest
UNION ALL
SELECT RequestNum, RevenueID, RefNum, LastName, TransDate, XrayNum, swfin, swfin AS Mark, 'MRI' AS SectionForm FROM tbMRIRequest
UNION ALL
SELECT RequestNum, RevenueID, RefNum, LastName, TransDate, XrayNum, swfin, swmrk AS Mark, 'MAMMO' AS SectionForm FROM tbMammoMaster
UNION ALL
SELECT RequestNum, RevenueID, RefNum, LastName, TransDate, XrayNum, swfin, swfin AS Mark, 'OBULTRA' AS SectionForm FROM tbOBULRequest
UNION ALL
SELECT RequestNum, RevenueID, RefNum, LastName, TransDate, XrayNum, swfin, RequestStatus AS Mark, 'NUCLEAR' AS SectionForm FROM tbNucMaster
UNION ALL
SELECT RequestNum, RevenueID, RefNum, LastName, TransDate, XrayNum, swfin, swfin AS Mark, 'OTHER' AS SectionForm FROM tbRequestMaster;
DROP VIEW tbRadiologyRequestPatients;
CREATE VIEW tbRadiologyRequestPatients AS
SELECT RequestNum, RevenueID, HospNum, IdNum, LastName, FirstName, MiddleName, TransDate, RoomID, RequestDoctorCode, RefNum, swfin, swfin AS Mark, 'XRAY' AS SectionForm FROM tbXRRequest
UNION ALL
SELECT RequestNum, RevenueID, HospNum, IdNum, LastName, FirstName, MiddleName, TransDate, RoomID, RequestDoctorCode, RefNum, swfin, swfin AS Mark, 'CTSCAN' AS SectionForm FROM tbCTRequest
UNION ALL
SELECT RequestNum, RevenueID, HospNum, IdNum, LastName, FirstName, MiddleName, TransDate, RoomID, RequestDoctorCode, RefNum, swfin, swfin AS Mark, 'ULTRA' AS SectionForm FROM tbULRequest
UNION ALL
SELECT RequestNum, RevenueID, HospNum, IdNum, LastName, FirstName, MiddleName, TransDate, RoomID, RequestDoctorCode, RefNum, swfin, swfin AS Mark, 'MRI' AS SectionForm FROM tbMRIRequest
UNION ALL
SELECT RequestNum, RevenueID, HospNum, IdNum, LastName, FirstName, MiddleName, TransDate, RoomID, RequestDoctorCode, RefNum, swfin, swmrk AS Mark, 'MAMMO' AS SectionForm FROM tbMammoMaster
UNION ALL
SELECT RequestNum, RevenueID, HospNum, IdNum, LastName, FirstName, MiddleName, TransDate, RoomID, RequestDoctorCode, RefNum, swfin, swfin AS Mark, 'OBULTRA' AS SectionForm FROM tbOBULRequest
UNION ALL
SELECT RequestNum, RevenueID, HospNum, IdNum, LastName, FirstName, MiddleName, TransDate, RoomID, RequestDoctorCode, RefNum, swfin, RequestStatus AS Mark, 'NUCLEAR' AS SectionForm FROM tbNucMaster
UNION ALL
SELECT RequestNum, RevenueID, HospNum, IdNum, LastName, FirstName, MiddleName, TransDate, RoomID, RequestDoctorCode, RefNum, swfin, swfin AS Mark, 'OTHER' AS SectionForm FROM tbRequestMaster;

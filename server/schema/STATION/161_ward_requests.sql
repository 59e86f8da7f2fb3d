-- What a ward request carries for the request windows: its own request
-- number, the requesting doctor, STAT and portable marks, the item's name as
-- the ward wrote it, and who revoked or sent it on. The log book follows the
-- request through the same number.
ALTER TABLE tbNurseCommunicationFile ADD COLUMN RequestNum TEXT COLLATE RADCI;
ALTER TABLE tbNurseCommunicationFile ADD COLUMN Remarks TEXT COLLATE RADCI;
ALTER TABLE tbNurseCommunicationFile ADD COLUMN Stat TEXT COLLATE RADCI DEFAULT 'N';
ALTER TABLE tbNurseCommunicationFile ADD COLUMN isportable BIT DEFAULT 0;
ALTER TABLE tbNurseCommunicationFile ADD COLUMN DoctorID TEXT COLLATE RADCI;
ALTER TABLE tbNurseCommunicationFile ADD COLUMN Revoke_UserID TEXT COLLATE RADCI;
ALTER TABLE tbNurseCommunicationFile ADD COLUMN ItemDescription TEXT COLLATE RADCI;
CREATE INDEX ixNurseCommRequest ON tbNurseCommunicationFile(idnum, ItemID, RequestNum);
CREATE INDEX ixNurseCommRequestNum ON tbNurseCommunicationFile(RequestNum);
ALTER TABLE tbNurseLogbook ADD COLUMN RequestNum TEXT COLLATE RADCI;
ALTER TABLE tbNurseLogbook ADD COLUMN ProcessBy TEXT COLLATE RADCI;
ALTER TABLE tbNurseLogbook ADD COLUMN RecordStatus TEXT COLLATE RADCI DEFAULT '';
CREATE INDEX ixNurseLogbookRequest ON tbNurseLogbook(Idnum, ItemID, RequestNum);

-- What the log book keeps of a ward's package item for the department's
-- pending list: the patient's hospital number, the item's name as the ward
-- wrote it, and who printed its request form.
ALTER TABLE tbNurseLogbook ADD COLUMN HospNum TEXT COLLATE RADCI;
ALTER TABLE tbNurseLogbook ADD COLUMN Description TEXT COLLATE RADCI;
ALTER TABLE tbNurseLogbook ADD COLUMN RequestPrintedBy TEXT COLLATE RADCI;
CREATE INDEX ixNurseLogbookSlip ON tbNurseLogbook(ReferenceNum, Revenueid);

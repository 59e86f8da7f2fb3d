-- Who on the ward raised a discharge notice, and when the doctor ordered the
-- discharge.
ALTER TABLE tbnursedischargenotice ADD COLUMN DischargeNurse TEXT COLLATE RADCI;
ALTER TABLE tbnursedischargenotice ADD COLUMN OrderedDate DATETIME COLLATE RADDATE;

-- The patient's age as the master file records it.
ALTER TABLE tbMaster ADD COLUMN Age TEXT COLLATE RADCI;

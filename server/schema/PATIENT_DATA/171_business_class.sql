-- The business class of an out-patient registration (a company's executive
-- programme), and the foundation-sponsored mark of an admission as
-- registrations already have it.
ALTER TABLE tbOutPatient ADD COLUMN BusinessClass TEXT COLLATE RADCI;
ALTER TABLE tbPatient ADD COLUMN Merovin BIT DEFAULT 0;

-- Medicines and central-supply items a department requests for a patient go
-- to the nursing log book, one line per item: the patient, the item with its
-- dosage, quantity and amount, who asked and for which doctor.
ALTER TABLE tbNurseLogbook ADD COLUMN PatientType TEXT COLLATE RADCI;
ALTER TABLE tbNurseLogbook ADD COLUMN RequestType TEXT COLLATE RADCI;
ALTER TABLE tbNurseLogbook ADD COLUMN Quantity TEXT COLLATE RADCI;
ALTER TABLE tbNurseLogbook ADD COLUMN Amount MONEY;
ALTER TABLE tbNurseLogbook ADD COLUMN DosageCode TEXT COLLATE RADCI;
ALTER TABLE tbNurseLogbook ADD COLUMN AttendingDoctorID TEXT COLLATE RADCI;
ALTER TABLE tbNurseLogbook ADD COLUMN RequestedBy TEXT COLLATE RADCI;
ALTER TABLE tbNurseLogbook ADD COLUMN ItemRemarks TEXT COLLATE RADCI;
ALTER TABLE tbNurseLogbook ADD COLUMN ItemName TEXT COLLATE RADCI;
ALTER TABLE tbNurseLogbook ADD COLUMN GenericFlag TEXT COLLATE RADCI;

-- Whether the pharmacy may still charge the admission (0: its account is
-- closed to medicines and supplies).
ALTER TABLE tbPatient2 ADD COLUMN OkeyPH BIT;

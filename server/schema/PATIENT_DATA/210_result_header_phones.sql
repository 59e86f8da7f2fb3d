-- The local extensions the result header prints beside the trunk numbers.
ALTER TABLE tbHospitalInfo ADD COLUMN PETCTLocal TEXT COLLATE RADCI;
ALTER TABLE tbHospitalInfo ADD COLUMN NucMedLocal1 TEXT COLLATE RADCI;
ALTER TABLE tbHospitalInfo ADD COLUMN NucMedLocal2 TEXT COLLATE RADCI;

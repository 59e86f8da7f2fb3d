-- The local extensions the result header prints.
UPDATE tbHospitalInfo SET PETCTLocal = '4410', NucMedLocal1 = '4420', NucMedLocal2 = '4421';

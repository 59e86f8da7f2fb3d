INSERT INTO tbCoAddress (ZipCode, Town, Province) VALUES ('4100', 'PORT ALDER', 'ALDER');
INSERT INTO tbCoAddress (ZipCode, Town, Province) VALUES ('4101', 'SAN ROQUE', 'ALDER');
INSERT INTO tbCoAddress (ZipCode, Town, Province) VALUES ('4102', 'SANTA LUCIA', 'ALDER');
INSERT INTO tbCoAddress (ZipCode, Town, Province) VALUES ('4200', 'MABINI', 'RIVERA');
INSERT INTO tbCoAddress (ZipCode, Town, Province) VALUES ('4201', 'BAGONG SILANG', 'RIVERA');

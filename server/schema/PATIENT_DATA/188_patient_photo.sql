-- The patient's photo (PNG or JPEG bytes), one per patient, printed on the
-- request form. A patient without a row prints without a photo.
CREATE TABLE tbPatientPhoto (
    HospNum TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    Photo IMAGE
);

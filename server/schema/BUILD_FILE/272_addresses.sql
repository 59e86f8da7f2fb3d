-- Towns with their provinces, each under its zip code: the address list a
-- patient's town is picked from.
CREATE TABLE tbCoAddress (
    ZipCode TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    Town TEXT COLLATE RADCI,
    Province TEXT COLLATE RADCI
);
CREATE INDEX ixCoAddressTown ON tbCoAddress(Town);

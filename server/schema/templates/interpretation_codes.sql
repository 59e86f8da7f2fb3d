-- Interpretation (instrument) codes and the equipment a result names: one
-- table per section form, and the general one for every other section.
CREATE TABLE {Table} (
    code TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    Description TEXT COLLATE RADCI,
    Equipment TEXT COLLATE RADCI,
    RevenueID TEXT COLLATE RADCI
);

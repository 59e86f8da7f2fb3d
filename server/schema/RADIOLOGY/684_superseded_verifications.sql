-- A verified result verified again keeps the verification it replaces: who
-- verified the text being replaced and when, with who replaced it and when.
-- The version the verification keeps of that text reads its verifier here
-- (the result row already names the new one by then) and is numbered on
-- the row; a row whose version was never kept still says who verified what
-- and when.
CREATE TABLE tbRadVerificationsSuperseded (
    SupersededID INTEGER PRIMARY KEY AUTOINCREMENT,
    RequestNum TEXT COLLATE RADCI NOT NULL,
    ResultTable TEXT COLLATE RADCI NOT NULL,
    VerifyByID TEXT COLLATE RADCI,
    VerifyDate DATETIME COLLATE RADDATE,
    SupersededBy TEXT COLLATE RADCI,
    SupersededDate DATETIME COLLATE RADDATE,
    Version INTEGER
);
CREATE INDEX ixtbRadVerificationsSupersededRequest ON tbRadVerificationsSuperseded(RequestNum, ResultTable);

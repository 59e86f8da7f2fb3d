-- One row a save: the mark the saving workstation made for it, written in
-- the save's own transaction with the slip it went under. When the
-- connection goes while the server has the commit, the workstation reads
-- its mark on a new connection to learn whether the save was kept, and
-- under which slip, before the clerk may save again.
CREATE TABLE tbRadSaveTokens (
    Token TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    RefNum TEXT COLLATE RADCI,
    ReaderRefNum TEXT COLLATE RADCI,
    SavedAt DATETIME COLLATE RADDATE
);
-- The save's stamp finds its mark by the provisional slips while the
-- department's counters are held: through an index, as the table grows by
-- a row a save.
CREATE INDEX ixRadSaveTokensRefNum ON tbRadSaveTokens(RefNum);
CREATE INDEX ixRadSaveTokensReaderRefNum ON tbRadSaveTokens(ReaderRefNum);

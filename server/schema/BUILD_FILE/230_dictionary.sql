-- The spell checker's dictionary: one row per word with its phonetic code.
-- Words compare without regard to case ("Kidney" finds "kidney"); a word is
-- looked up by itself and suggestions by their code, so both are indexed.
CREATE TABLE Dictionary (
    word TEXT COLLATE RADCI,
    Soundex TEXT COLLATE RADCI
);
CREATE INDEX ixDictionaryWord ON Dictionary(word);
CREATE INDEX ixDictionarySoundex ON Dictionary(Soundex);

-- The engine's own tables in RADIOLOGY, created on every open when missing.
-- Server counters: numbers the server issues (request numbers, accession
-- numbers), each drawn by one atomic upsert.
CREATE TABLE IF NOT EXISTS rad_counter (
    name TEXT PRIMARY KEY COLLATE NOCASE,
    value INTEGER NOT NULL
);
-- Facts about the data folder (whether the demo department was loaded).
CREATE TABLE IF NOT EXISTS rad_server (
    name TEXT PRIMARY KEY COLLATE NOCASE,
    value TEXT
);

-- A save writes its doctors' fees' census rows under a provisional slip and
-- stamps the real one on them as it commits, finding them by it while the
-- department's counters are held; the fee windows and reports read a slip's
-- fees too. Through an index, as the census grows by a row a fee.
CREATE INDEX ixRadDailyCensusPFSlip ON tbRadDailyCensusPF(RefNum);

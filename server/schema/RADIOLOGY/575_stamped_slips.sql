-- A save writes a slip's queue number and its patient's e-mail addresses
-- under a provisional slip and stamps the real one on them as it commits,
-- finding them by it while the department's counters are held: through an
-- index, as these tables grow by a row a slip.
CREATE INDEX ixRISPatientQueueNoSlip ON tbRISPatientQueueNo(RefNum);
CREATE INDEX ixRISPatientEmailSlip ON tbRISPatientEmailAddresses(RefNum);

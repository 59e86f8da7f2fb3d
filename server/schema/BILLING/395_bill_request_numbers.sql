-- A save writes its exams' bill lines under provisional request numbers and
-- stamps the real ones on them as it commits, finding them by those numbers
-- while the department's counters are held: through an index, in tables
-- that hold the whole hospital's charges.
CREATE INDEX ixBillDailyBillRequest ON tbBillDailyBill(RequestNum);
CREATE INDEX ixBillOPDailyOutRequest ON tbBillOPDailyOut(RequestNum);

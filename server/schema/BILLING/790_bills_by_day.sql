-- The in-patients' and out-patients' bill lines by the day they were
-- charged: the charges reports and the doctors' fees read a period's lines,
-- which without it were found among every line ever billed.
CREATE INDEX ixBillDailyBillDate ON tbBillDailyBill(TransDate);
CREATE INDEX ixBillOPDailyOutDate ON tbBillOPDailyOut(TransDate);

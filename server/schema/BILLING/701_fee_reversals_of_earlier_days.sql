-- The fee census of an earlier release took a reversed fee off its own row:
-- the row of the fee charged on one day was lowered on the day the fee was
-- taken off, so that day's reports read less when printed again. Where the
-- bills tell how each row was lowered, the row gets the fee charged back and
-- the reversal its own row of the day of the bill's cancelling line, as this
-- release writes them (RADIOLOGY/700_reversals_on_their_day.sql):
--  - each census row of the visit, slip and doctor is the row written with
--    one of the bill's fee lines (at the same moment; of two at one moment,
--    in the order written), which gives the fee it was charged;
--  - every fee line has its row;
--  - each row lowered was lowered by one cancelling line of the same
--    amount, and every cancelling line lowered one.
-- A visit, slip and doctor whose rows the bills cannot account for so (a
-- reversal spread over two fees, a row another program wrote) stays as it
-- stood: each row reads what is left of its fee, dated the day it was
-- charged, as the earlier release showed it.

-- The fee lines of the bills of every visit, slip and doctor the census
-- holds a fee of, their amounts as positive figures: D charged, C
-- cancelling.
CREATE TABLE tbRadFeeUpgradeLines (
    Kind TEXT COLLATE RADCI,
    IDNum TEXT COLLATE RADCI,
    RefNum TEXT COLLATE RADCI,
    DoctorID TEXT COLLATE RADCI,
    ChargeID INTEGER,
    TransDate DATETIME COLLATE RADDATE,
    Amount MONEY
);
INSERT INTO tbRadFeeUpgradeLines (Kind, IDNum, RefNum, DoctorID, ChargeID, TransDate, Amount)
SELECT CASE WHEN b.DrCr = 'C' THEN 'C' ELSE 'D' END, b.IDNum, b.RefNum, b.DoctorID, b.ChargeID, b.TransDate,
       ABS(b.Amount)
  FROM tbBillDailyBill b
 WHERE b.RevenueID IN ('MD', 'RS', 'SN', 'RD') AND b.DoctorID IS NOT NULL AND b.RefNum IS NOT NULL
   AND EXISTS (SELECT 1 FROM RADIOLOGY.tbRadDailyCensusPF c
                WHERE c.IDNum = b.IDNum AND c.RefNum = b.RefNum AND c.DoctorID = b.DoctorID)
UNION ALL
SELECT CASE WHEN o.DrCr = 'C' THEN 'C' ELSE 'D' END, o.IDNum, o.RefNum, o.DoctorID, o.ChargeID, o.TransDate,
       ABS(o.Amount)
  FROM tbBillOPDailyOut o
 WHERE o.RevenueID IN ('MD', 'RS', 'SN', 'RD') AND o.DoctorID IS NOT NULL AND o.RefNum IS NOT NULL
   AND EXISTS (SELECT 1 FROM RADIOLOGY.tbRadDailyCensusPF c
                WHERE c.IDNum = o.IDNum AND c.RefNum = o.RefNum AND c.DoctorID = o.DoctorID);

-- Each line with its place among the fee lines of its moment, and among
-- the cancelling lines of its amount.
CREATE TABLE tbRadFeeUpgradeRanked (
    Kind TEXT COLLATE RADCI,
    IDNum TEXT COLLATE RADCI,
    RefNum TEXT COLLATE RADCI,
    DoctorID TEXT COLLATE RADCI,
    TransDate DATETIME COLLATE RADDATE,
    Amount MONEY,
    MomentRank INTEGER,
    AmountRank INTEGER
);
INSERT INTO tbRadFeeUpgradeRanked (Kind, IDNum, RefNum, DoctorID, TransDate, Amount, MomentRank, AmountRank)
SELECT l.Kind, l.IDNum, l.RefNum, l.DoctorID, l.TransDate, l.Amount,
       (SELECT COUNT(*) FROM tbRadFeeUpgradeLines m
         WHERE m.Kind = l.Kind AND m.IDNum = l.IDNum AND m.RefNum = l.RefNum AND m.DoctorID = l.DoctorID
           AND m.TransDate = l.TransDate AND m.ChargeID <= l.ChargeID),
       (SELECT COUNT(*) FROM tbRadFeeUpgradeLines m
         WHERE m.Kind = l.Kind AND m.IDNum = l.IDNum AND m.RefNum = l.RefNum AND m.DoctorID = l.DoctorID
           AND m.Amount = l.Amount AND m.ChargeID <= l.ChargeID)
  FROM tbRadFeeUpgradeLines l;

-- The census rows of the visits, slips and doctors the bills took a fee
-- off of, each with the fee of the line written with it.
CREATE TABLE tbRadFeeUpgradeRows (
    UpgradedID INTEGER,
    IDNum TEXT COLLATE RADCI,
    RefNum TEXT COLLATE RADCI,
    DoctorID TEXT COLLATE RADCI,
    Price MONEY,
    Charged MONEY
);
INSERT INTO tbRadFeeUpgradeRows (UpgradedID, IDNum, RefNum, DoctorID, Price, Charged)
SELECT c.CensusID, c.IDNum, c.RefNum, c.DoctorID, c.ItemPrice,
       (SELECT MIN(l.Amount) FROM tbRadFeeUpgradeRanked l
         WHERE l.Kind = 'D' AND l.IDNum = c.IDNum AND l.RefNum = c.RefNum AND l.DoctorID = c.DoctorID
           AND l.TransDate = c.TransDate
           AND l.MomentRank = (SELECT COUNT(*) FROM RADIOLOGY.tbRadDailyCensusPF d
                                WHERE d.IDNum = c.IDNum AND d.RefNum = c.RefNum AND d.DoctorID = c.DoctorID
                                  AND d.TransDate = c.TransDate AND d.ReversesID IS NULL
                                  AND d.CensusID <= c.CensusID))
  FROM RADIOLOGY.tbRadDailyCensusPF c
 WHERE c.ReversesID IS NULL
   AND EXISTS (SELECT 1 FROM tbRadFeeUpgradeLines l
                WHERE l.Kind = 'C' AND l.IDNum = c.IDNum AND l.RefNum = c.RefNum AND l.DoctorID = c.DoctorID);

-- The rows of the visits, slips and doctors the bills account for one by
-- one, each with what it was lowered by and its place among the rows
-- lowered by as much. (Amounts are compared to a ten-thousandth: a
-- difference of two amounts may carry a binary fraction's remainder.)
CREATE TABLE tbRadFeeUpgradeLowered (
    UpgradedID INTEGER,
    IDNum TEXT COLLATE RADCI,
    RefNum TEXT COLLATE RADCI,
    DoctorID TEXT COLLATE RADCI,
    Charged MONEY,
    Lowered MONEY,
    AmountRank INTEGER
);
INSERT INTO tbRadFeeUpgradeLowered (UpgradedID, IDNum, RefNum, DoctorID, Charged, Lowered, AmountRank)
SELECT r.UpgradedID, r.IDNum, r.RefNum, r.DoctorID, r.Charged, r.Charged - r.Price,
       (SELECT COUNT(*) FROM tbRadFeeUpgradeRows s
         WHERE s.IDNum = r.IDNum AND s.RefNum = r.RefNum AND s.DoctorID = r.DoctorID
           AND ABS((s.Charged - s.Price) - (r.Charged - r.Price)) < 0.00005 AND s.UpgradedID <= r.UpgradedID)
  FROM tbRadFeeUpgradeRows r
 WHERE NOT EXISTS (SELECT 1 FROM tbRadFeeUpgradeRows s
                    WHERE s.IDNum = r.IDNum AND s.RefNum = r.RefNum AND s.DoctorID = r.DoctorID
                      AND (s.Charged IS NULL OR s.Charged < s.Price
                           OR (s.Charged > s.Price
                               AND (SELECT COUNT(*) FROM tbRadFeeUpgradeRows t
                                     WHERE t.IDNum = s.IDNum AND t.RefNum = s.RefNum AND t.DoctorID = s.DoctorID
                                       AND ABS((t.Charged - t.Price) - (s.Charged - s.Price)) < 0.00005)
                                   <> (SELECT COUNT(*) FROM tbRadFeeUpgradeLines l
                                        WHERE l.Kind = 'C' AND l.IDNum = s.IDNum AND l.RefNum = s.RefNum
                                          AND l.DoctorID = s.DoctorID
                                          AND ABS(l.Amount - (s.Charged - s.Price)) < 0.00005))))
   AND (SELECT COUNT(*) FROM tbRadFeeUpgradeRows s
         WHERE s.IDNum = r.IDNum AND s.RefNum = r.RefNum AND s.DoctorID = r.DoctorID)
       = (SELECT COUNT(*) FROM tbRadFeeUpgradeLines l
           WHERE l.Kind = 'D' AND l.IDNum = r.IDNum AND l.RefNum = r.RefNum AND l.DoctorID = r.DoctorID)
   AND (SELECT COUNT(*) FROM tbRadFeeUpgradeRows s
         WHERE s.IDNum = r.IDNum AND s.RefNum = r.RefNum AND s.DoctorID = r.DoctorID AND s.Charged > s.Price)
       = (SELECT COUNT(*) FROM tbRadFeeUpgradeLines l
           WHERE l.Kind = 'C' AND l.IDNum = r.IDNum AND l.RefNum = r.RefNum AND l.DoctorID = r.DoctorID);

-- The reversals, each a row of the day of its cancelling line, and each
-- fee's row back at the fee charged.
INSERT INTO RADIOLOGY.tbRadDailyCensusPF (IDNum, HospNum, DoctorID, Description, TransDate, RefNum, ItemPrice,
                                          SectionID, RevenueID, ProfFee, ReversesID)
SELECT c.IDNum, c.HospNum, c.DoctorID, 'CANCELLED: ' || COALESCE(c.Description, 'PROFESSIONAL FEE'),
       l.TransDate, c.RefNum, -l.Amount, c.SectionID, c.RevenueID, 0, c.CensusID
  FROM tbRadFeeUpgradeLowered w
  JOIN RADIOLOGY.tbRadDailyCensusPF c ON c.CensusID = w.UpgradedID
  JOIN tbRadFeeUpgradeRanked l ON l.Kind = 'C' AND l.IDNum = w.IDNum AND l.RefNum = w.RefNum
                              AND l.DoctorID = w.DoctorID AND ABS(l.Amount - w.Lowered) < 0.00005
                              AND l.AmountRank = w.AmountRank
 WHERE w.Lowered > 0;
UPDATE RADIOLOGY.tbRadDailyCensusPF
   SET ItemPrice = (SELECT w.Charged FROM tbRadFeeUpgradeLowered w WHERE w.UpgradedID = CensusID)
 WHERE CensusID IN (SELECT UpgradedID FROM tbRadFeeUpgradeLowered WHERE Lowered > 0);
DROP TABLE tbRadFeeUpgradeLowered;
DROP TABLE tbRadFeeUpgradeRows;
DROP TABLE tbRadFeeUpgradeRanked;
DROP TABLE tbRadFeeUpgradeLines;

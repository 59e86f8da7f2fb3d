-- A doctor's fee charged before the fee census was written with the bills
-- and taken off whole before the upgrade got no census row: the back-fill
-- (690) kept what stood of a fee, and nothing stood, and the split of the
-- reversals of earlier days (701) splits only fees that have a row. The day
-- the fee was charged then read without it, where the same history upgraded
-- from the release that wrote the census reads the fee on that day and its
-- reversal on the day of its cancelling line. Here such a fee gets the rows
-- this release's saves give it: a row of each fee line charged, dated its
-- day, and a row of each cancelling line, dated its day, negated, naming the
-- fee's row it takes off (the fee line of the same amount, in the order
-- written; else the first fee line). A step of its own, after 690 and 701,
-- so that it runs both in an upgrade from before the census and in one of a
-- database that ran those already. It touches only the visits, slips and
-- doctors the census holds no row of, whose fee lines in the bills stand at
-- nothing.

-- The fee lines of those visits, slips and doctors, their amounts as
-- positive figures (D charged, C cancelling), each with the section of its
-- slip's first exam line.
CREATE TABLE tbRadFeeWholeLines (
    Kind TEXT COLLATE RADCI,
    IDNum TEXT COLLATE RADCI,
    HospNum TEXT COLLATE RADCI,
    RefNum TEXT COLLATE RADCI,
    DoctorID TEXT COLLATE RADCI,
    ChargeID INTEGER,
    TransDate DATETIME COLLATE RADDATE,
    Amount MONEY,
    Section TEXT COLLATE RADCI
);
INSERT INTO tbRadFeeWholeLines (Kind, IDNum, HospNum, RefNum, DoctorID, ChargeID, TransDate, Amount, Section)
SELECT CASE WHEN b.DrCr = 'C' THEN 'C' ELSE 'D' END, b.IDNum, b.HospNum, b.RefNum, b.DoctorID, b.ChargeID,
       b.TransDate, ABS(b.Amount),
       (SELECT e.RevenueID FROM tbBillDailyBill e
         WHERE e.ChargeID = (SELECT MIN(x.ChargeID) FROM tbBillDailyBill x
                              WHERE x.RefNum = b.RefNum AND x.IDNum = b.IDNum
                                AND x.RevenueID NOT IN ('MD', 'RS', 'SN', 'RD')))
  FROM tbBillDailyBill b
 WHERE b.RevenueID IN ('MD', 'RS', 'SN', 'RD') AND b.DoctorID IS NOT NULL AND b.RefNum IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM RADIOLOGY.tbRadDailyCensusPF c
                    WHERE c.IDNum = b.IDNum AND c.RefNum = b.RefNum AND c.DoctorID = b.DoctorID)
UNION ALL
SELECT CASE WHEN o.DrCr = 'C' THEN 'C' ELSE 'D' END, o.IDNum, o.HospNum, o.RefNum, o.DoctorID, o.ChargeID,
       o.TransDate, ABS(o.Amount),
       (SELECT e.RevenueID FROM tbBillOPDailyOut e
         WHERE e.ChargeID = (SELECT MIN(x.ChargeID) FROM tbBillOPDailyOut x
                              WHERE x.RefNum = o.RefNum AND x.IDNum = o.IDNum
                                AND x.RevenueID NOT IN ('MD', 'RS', 'SN', 'RD')))
  FROM tbBillOPDailyOut o
 WHERE o.RevenueID IN ('MD', 'RS', 'SN', 'RD') AND o.DoctorID IS NOT NULL AND o.RefNum IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM RADIOLOGY.tbRadDailyCensusPF c
                    WHERE c.IDNum = o.IDNum AND c.RefNum = o.RefNum AND c.DoctorID = o.DoctorID);
-- Only fees taken off whole: a fee line charged, and the charges less the
-- cancelling lines at nothing (to a ten-thousandth).
DELETE FROM tbRadFeeWholeLines
 WHERE NOT EXISTS (SELECT 1 FROM tbRadFeeWholeLines d
                    WHERE d.Kind = 'D' AND d.IDNum = tbRadFeeWholeLines.IDNum
                      AND d.RefNum = tbRadFeeWholeLines.RefNum AND d.DoctorID = tbRadFeeWholeLines.DoctorID)
    OR ABS((SELECT SUM(CASE WHEN s.Kind = 'C' THEN -s.Amount ELSE s.Amount END) FROM tbRadFeeWholeLines s
             WHERE s.IDNum = tbRadFeeWholeLines.IDNum AND s.RefNum = tbRadFeeWholeLines.RefNum
               AND s.DoctorID = tbRadFeeWholeLines.DoctorID)) >= 0.00005;

-- Each line with its place among the lines of its kind of the same amount
-- (and, for a fee line, of the same moment too), in the order written.
CREATE TABLE tbRadFeeWholeRanked (
    Kind TEXT COLLATE RADCI,
    IDNum TEXT COLLATE RADCI,
    RefNum TEXT COLLATE RADCI,
    DoctorID TEXT COLLATE RADCI,
    ChargeID INTEGER,
    TransDate DATETIME COLLATE RADDATE,
    Amount MONEY,
    AmountRank INTEGER,
    MomentRank INTEGER
);
INSERT INTO tbRadFeeWholeRanked (Kind, IDNum, RefNum, DoctorID, ChargeID, TransDate, Amount, AmountRank,
                                 MomentRank)
SELECT l.Kind, l.IDNum, l.RefNum, l.DoctorID, l.ChargeID, l.TransDate, l.Amount,
       (SELECT COUNT(*) FROM tbRadFeeWholeLines m
         WHERE m.Kind = l.Kind AND m.IDNum = l.IDNum AND m.RefNum = l.RefNum AND m.DoctorID = l.DoctorID
           AND ABS(m.Amount - l.Amount) < 0.00005 AND m.ChargeID <= l.ChargeID),
       (SELECT COUNT(*) FROM tbRadFeeWholeLines m
         WHERE m.Kind = l.Kind AND m.IDNum = l.IDNum AND m.RefNum = l.RefNum AND m.DoctorID = l.DoctorID
           AND ABS(m.Amount - l.Amount) < 0.00005 AND m.TransDate = l.TransDate AND m.ChargeID <= l.ChargeID)
  FROM tbRadFeeWholeLines l;

-- Each fee charged, a row of its day.
INSERT INTO RADIOLOGY.tbRadDailyCensusPF (IDNum, HospNum, DoctorID, Description, TransDate, RefNum, ItemPrice,
                                          SectionID, RevenueID, ProfFee)
SELECT l.IDNum, l.HospNum, l.DoctorID, 'PROFESSIONAL FEE', l.TransDate, l.RefNum, l.Amount, l.Section,
       l.Section, 0
  FROM tbRadFeeWholeLines l
 WHERE l.Kind = 'D';

-- The fee line each cancelling line takes off: the one of the same amount
-- and place among the lines of that amount, else the first charged; as its
-- day and amount, and its place among the fee lines of that moment and
-- amount (the rows of one moment and amount are alike).
CREATE TABLE tbRadFeeWholeTaken (
    IDNum TEXT COLLATE RADCI,
    RefNum TEXT COLLATE RADCI,
    DoctorID TEXT COLLATE RADCI,
    TransDate DATETIME COLLATE RADDATE,
    Amount MONEY,
    FeeDate DATETIME COLLATE RADDATE,
    FeeAmount MONEY,
    FeeRank INTEGER
);
INSERT INTO tbRadFeeWholeTaken (IDNum, RefNum, DoctorID, TransDate, Amount, FeeDate, FeeAmount, FeeRank)
SELECT c.IDNum, c.RefNum, c.DoctorID, c.TransDate, c.Amount, f.TransDate, f.Amount, f.MomentRank
  FROM tbRadFeeWholeRanked c
  JOIN tbRadFeeWholeRanked f ON f.Kind = 'D' AND f.IDNum = c.IDNum AND f.RefNum = c.RefNum
                            AND f.DoctorID = c.DoctorID
 WHERE c.Kind = 'C'
   AND f.ChargeID = COALESCE((SELECT MIN(p.ChargeID) FROM tbRadFeeWholeRanked p
                               WHERE p.Kind = 'D' AND p.IDNum = c.IDNum AND p.RefNum = c.RefNum
                                 AND p.DoctorID = c.DoctorID AND ABS(p.Amount - c.Amount) < 0.00005
                                 AND p.AmountRank = c.AmountRank),
                             (SELECT MIN(p.ChargeID) FROM tbRadFeeWholeRanked p
                               WHERE p.Kind = 'D' AND p.IDNum = c.IDNum AND p.RefNum = c.RefNum
                                 AND p.DoctorID = c.DoctorID));

-- Each reversal, a row of the day of its cancelling line naming the fee's
-- row.
INSERT INTO RADIOLOGY.tbRadDailyCensusPF (IDNum, HospNum, DoctorID, Description, TransDate, RefNum, ItemPrice,
                                          SectionID, RevenueID, ProfFee, ReversesID)
SELECT f.IDNum, f.HospNum, f.DoctorID, 'CANCELLED: PROFESSIONAL FEE', t.TransDate, f.RefNum, -t.Amount,
       f.SectionID, f.RevenueID, 0, f.CensusID
  FROM tbRadFeeWholeTaken t
  JOIN RADIOLOGY.tbRadDailyCensusPF f
    ON f.IDNum = t.IDNum AND f.RefNum = t.RefNum AND f.DoctorID = t.DoctorID AND f.ReversesID IS NULL
   AND f.TransDate = t.FeeDate AND ABS(f.ItemPrice - t.FeeAmount) < 0.00005
   AND (SELECT COUNT(*) FROM RADIOLOGY.tbRadDailyCensusPF g
         WHERE g.IDNum = f.IDNum AND g.RefNum = f.RefNum AND g.DoctorID = f.DoctorID AND g.ReversesID IS NULL
           AND g.TransDate = f.TransDate AND ABS(g.ItemPrice - f.ItemPrice) < 0.00005
           AND g.CensusID <= f.CensusID) = t.FeeRank;
DROP TABLE tbRadFeeWholeTaken;
DROP TABLE tbRadFeeWholeRanked;
DROP TABLE tbRadFeeWholeLines;

-- A fee on a slip of its own: the section of its request row, as the
-- earlier step gives the rows it found without one.
-- @template fee_census_sections

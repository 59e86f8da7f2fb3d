-- The professional-fee census is written with the bills from this release
-- on. The doctors' fees charged before it (the fee lines of the bills) get
-- their census row once here, where no census row of the same visit, slip
-- and doctor exists: one row for what stands of the fee (its charges less
-- its reversals, a cancelling line taking its amount off whatever sign it
-- was stored with), dated the day it was first charged, under the section
-- of the slip's exam. A fee reversed whole gets none.
INSERT INTO RADIOLOGY.tbRadDailyCensusPF (IDNum, HospNum, DoctorID, Description, TransDate, RefNum,
                                          ItemPrice, SectionID, RevenueID, ProfFee)
SELECT f.IDNum, MAX(f.HospNum), f.DoctorID, 'PROFESSIONAL FEE', MIN(f.TransDate), f.RefNum,
       SUM(CASE WHEN f.DrCr = 'C' THEN -ABS(f.Amount) ELSE f.Amount END),
       MIN(f.Section), MIN(f.Section), 0
  FROM (SELECT b.IDNum, b.HospNum, b.DoctorID, b.RefNum, b.TransDate, b.Amount, b.DrCr,
               (SELECT MIN(e.RevenueID) FROM tbBillDailyBill e
                 WHERE e.RefNum = b.RefNum AND e.IDNum = b.IDNum
                   AND e.RevenueID NOT IN ('MD', 'RS', 'SN', 'RD')) AS Section
          FROM tbBillDailyBill b
         WHERE b.RevenueID IN ('MD', 'RS', 'SN', 'RD') AND b.DoctorID IS NOT NULL AND b.RefNum IS NOT NULL
        UNION ALL
        SELECT o.IDNum, o.HospNum, o.DoctorID, o.RefNum, o.TransDate, o.Amount, o.DrCr,
               (SELECT MIN(e.RevenueID) FROM tbBillOPDailyOut e
                 WHERE e.RefNum = o.RefNum AND e.IDNum = o.IDNum
                   AND e.RevenueID NOT IN ('MD', 'RS', 'SN', 'RD'))
          FROM tbBillOPDailyOut o
         WHERE o.RevenueID IN ('MD', 'RS', 'SN', 'RD') AND o.DoctorID IS NOT NULL AND o.RefNum IS NOT NULL) f
 WHERE NOT EXISTS (SELECT 1 FROM RADIOLOGY.tbRadDailyCensusPF c
                    WHERE c.IDNum = f.IDNum AND c.RefNum = f.RefNum AND c.DoctorID = f.DoctorID)
 GROUP BY f.IDNum, f.RefNum, f.DoctorID
HAVING SUM(CASE WHEN f.DrCr = 'C' THEN -ABS(f.Amount) ELSE f.Amount END) > 0;

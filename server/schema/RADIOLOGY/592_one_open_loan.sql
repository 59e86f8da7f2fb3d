-- A request's films are out on one loan at a time in a section: two
-- workstations lending them at the same moment each find them in the film
-- room (neither sees the other's loan before it is committed), and the
-- index makes the second wait for the first and then refuses it.
--
-- Loans that an earlier release let stand twice are kept as they are, each
-- marked with the open loan it repeats, so that the upgrade does not fail
-- on them and support staff can list them:
--     SELECT * FROM RADIOLOGY..tbRadioFilmLoans WHERE DuplicateOf IS NOT NULL
-- A marked loan stays outside the index until it comes back.
ALTER TABLE tbRadioFilmLoans ADD COLUMN DuplicateOf INTEGER;
UPDATE tbRadioFilmLoans SET DuplicateOf = (
    SELECT MIN(o.LoanID) FROM tbRadioFilmLoans o
    WHERE o.RevenueID = tbRadioFilmLoans.RevenueID AND o.RequestNum = tbRadioFilmLoans.RequestNum
      AND o.ReturnedDate IS NULL AND o.LoanID < tbRadioFilmLoans.LoanID)
WHERE ReturnedDate IS NULL AND EXISTS (
    SELECT 1 FROM tbRadioFilmLoans o
    WHERE o.RevenueID = tbRadioFilmLoans.RevenueID AND o.RequestNum = tbRadioFilmLoans.RequestNum
      AND o.ReturnedDate IS NULL AND o.LoanID < tbRadioFilmLoans.LoanID);
CREATE UNIQUE INDEX ixFilmLoansOneOpen ON tbRadioFilmLoans(RevenueID, RequestNum)
    WHERE ReturnedDate IS NULL AND DuplicateOf IS NULL;

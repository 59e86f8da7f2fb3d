-- What is taken off on a later day is a fact of that day.
--
-- A doctor's fee reversed is a census row of its own, dated when it was
-- reversed, its amount the part of the fee taken off, negated; ReversesID
-- names the census row of the fee it takes that part off. The fee's own row
-- keeps the fee charged, so that the day it was charged reads the same
-- whenever it is printed again.
ALTER TABLE tbRadDailyCensusPF ADD COLUMN ReversesID INTEGER;
CREATE INDEX ixRadDailyCensusPFReverses ON tbRadDailyCensusPF(ReversesID);

-- The requests cancelled, with the day each was cancelled (CancelDate; a
-- request cancelled without one counts as cancelled on its own day): what a
-- cancellation gives back (the films the request had used) is read on the
-- day of the cancellation, while the day the request was made keeps what it
-- used.
CREATE VIEW tbRadiologyRequestCancellations AS
SELECT RequestNum, RevenueID, IdNum, LastName, FirstName, TransDate, CancelDate, 'XRAY' AS SectionForm
  FROM tbXRRequest WHERE swfin = 'C'
UNION ALL
SELECT RequestNum, RevenueID, IdNum, LastName, FirstName, TransDate, CancelDate, 'CTSCAN' AS SectionForm
  FROM tbCTRequest WHERE swfin = 'C'
UNION ALL
SELECT RequestNum, RevenueID, IdNum, LastName, FirstName, TransDate, CancelDate, 'ULTRA' AS SectionForm
  FROM tbULRequest WHERE swfin = 'C'
UNION ALL
SELECT RequestNum, RevenueID, IdNum, LastName, FirstName, TransDate, CancelDate, 'MRI' AS SectionForm
  FROM tbMRIRequest WHERE swfin = 'C'
UNION ALL
SELECT RequestNum, RevenueID, IdNum, LastName, FirstName, TransDate, CancelDate, 'MAMMO' AS SectionForm
  FROM tbMammoMaster WHERE swfin = 'C'
UNION ALL
SELECT RequestNum, RevenueID, IdNum, LastName, FirstName, TransDate, CancelDate, 'OBULTRA' AS SectionForm
  FROM tbOBULRequest WHERE swfin = 'C'
UNION ALL
SELECT RequestNum, RevenueID, IdNum, LastName, FirstName, TransDate, CancelDate, 'NUCLEAR' AS SectionForm
  FROM tbNucMaster WHERE swfin = 'C'
UNION ALL
SELECT RequestNum, RevenueID, IdNum, LastName, FirstName, TransDate, CancelDate, 'OTHER' AS SectionForm
  FROM tbRequestMaster WHERE swfin = 'C';
CREATE INDEX ixtbXRRequestCancelDate ON tbXRRequest(CancelDate);
CREATE INDEX ixtbCTRequestCancelDate ON tbCTRequest(CancelDate);
CREATE INDEX ixtbULRequestCancelDate ON tbULRequest(CancelDate);
CREATE INDEX ixtbMRIRequestCancelDate ON tbMRIRequest(CancelDate);
CREATE INDEX ixtbMammoMasterCancelDate ON tbMammoMaster(CancelDate);
CREATE INDEX ixtbOBULRequestCancelDate ON tbOBULRequest(CancelDate);
CREATE INDEX ixtbNucMasterCancelDate ON tbNucMaster(CancelDate);
CREATE INDEX ixtbRequestMasterCancelDate ON tbRequestMaster(CancelDate);

-- The requests cancelled of a section, by the day each was cancelled and,
-- for one cancelled without that day, by the day it was made: what a
-- cancellation gives back (the films report, the daily films) is read for
-- a period from the cancelled requests alone. Through the index of every
-- request by its cancellation day, the requests of no such day (all but
-- the cancelled) were read whole, to find the cancelled among them.
DROP INDEX ixtbXRRequestCancelDate;
DROP INDEX ixtbCTRequestCancelDate;
DROP INDEX ixtbULRequestCancelDate;
DROP INDEX ixtbMRIRequestCancelDate;
DROP INDEX ixtbMammoMasterCancelDate;
DROP INDEX ixtbOBULRequestCancelDate;
DROP INDEX ixtbNucMasterCancelDate;
DROP INDEX ixtbRequestMasterCancelDate;
CREATE INDEX ixtbXRRequestCancelled ON tbXRRequest(CancelDate, TransDate) WHERE swfin = 'C';
CREATE INDEX ixtbCTRequestCancelled ON tbCTRequest(CancelDate, TransDate) WHERE swfin = 'C';
CREATE INDEX ixtbULRequestCancelled ON tbULRequest(CancelDate, TransDate) WHERE swfin = 'C';
CREATE INDEX ixtbMRIRequestCancelled ON tbMRIRequest(CancelDate, TransDate) WHERE swfin = 'C';
CREATE INDEX ixtbMammoMasterCancelled ON tbMammoMaster(CancelDate, TransDate) WHERE swfin = 'C';
CREATE INDEX ixtbOBULRequestCancelled ON tbOBULRequest(CancelDate, TransDate) WHERE swfin = 'C';
CREATE INDEX ixtbNucMasterCancelled ON tbNucMaster(CancelDate, TransDate) WHERE swfin = 'C';
CREATE INDEX ixtbRequestMasterCancelled ON tbRequestMaster(CancelDate, TransDate) WHERE swfin = 'C';

-- Ward requests waiting for a section: polled all day by every workstation.
CREATE INDEX ixNurseCommSection ON tbNurseCommunicationFile(Revenueid, RecordStatus);
-- Package requests not yet printed, polled likewise.
CREATE INDEX ixNurseLogbookUnprinted ON tbNurseLogbook(Revenueid, RequestPrintDate);

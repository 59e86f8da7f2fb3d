-- A ward's earlier request of paracetamol for admission 100002, waiting, so
-- that the pharmacy window asks before requesting it again.
INSERT INTO tbNurseCommunicationFile (ReferenceNum, idnum, HospNum, ItemID, Revenueid, RequestType, RecordStatus, Quantity, Amount, RequestDate, StationID, UserID) VALUES ('PH900001', '100002', '', '20101', 'PH', 'PH', '', 2, 5, '2026-12-01 08:00:00', '2W', 'N001');

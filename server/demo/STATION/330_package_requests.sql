-- Package items the wards requested, waiting for their request forms: two
-- exams of one X-ray slip, a processed one, one already printed (not listed),
-- one without a package (not a package item), an ultrasound and a CT.
INSERT INTO tbNurseLogbook (ReferenceNum, Idnum, HospNum, Revenueid, ItemID, Description, Packageid, RequestDate, RecordStatus) VALUES ('PKG5001', '100021', 'H000101', 'XR', 'XR001', 'Chest PA', 'PK01', getdate(), NULL);
INSERT INTO tbNurseLogbook (ReferenceNum, Idnum, HospNum, Revenueid, ItemID, Description, Packageid, RequestDate, RecordStatus) VALUES ('PKG5001', '100021', 'H000101', 'XR', 'XR004', 'Lumbosacral Spine', 'PK01', getdate(), NULL);
INSERT INTO tbNurseLogbook (ReferenceNum, Idnum, HospNum, Revenueid, ItemID, Description, Packageid, RequestDate, RecordStatus) VALUES ('PKG5002', '100022', 'H000102', 'XR', 'XR002', 'Chest PA and Lateral', 'PK02', getdate(), 'Y');
INSERT INTO tbNurseLogbook (ReferenceNum, Idnum, HospNum, Revenueid, ItemID, Description, Packageid, RequestDate, RequestPrintDate, RequestPrintedBy, RecordStatus) VALUES ('PKG5003', '100023', 'H000103', 'XR', 'XR003', 'Skull AP/Lateral', 'PK01', getdate(), getdate(), '2001', NULL);
INSERT INTO tbNurseLogbook (ReferenceNum, Idnum, HospNum, Revenueid, ItemID, Description, Packageid, RequestDate, RecordStatus) VALUES ('NR5005', '100024', 'H000104', 'XR', 'XR001', 'Chest PA', NULL, getdate(), NULL);
INSERT INTO tbNurseLogbook (ReferenceNum, Idnum, HospNum, Revenueid, ItemID, Description, Packageid, RequestDate, RecordStatus) VALUES ('PKG5004', '100025', 'H000105', 'US', 'US001', 'Whole Abdomen Ultrasound', 'PK01', getdate(), NULL);
INSERT INTO tbNurseLogbook (ReferenceNum, Idnum, HospNum, Revenueid, ItemID, Description, Packageid, RequestDate, RecordStatus) VALUES ('PKG5006', '100026', 'H000106', 'CT', 'CT001', 'CT Brain Plain', 'PK02', getdate(), NULL);

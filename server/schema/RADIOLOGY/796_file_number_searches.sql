-- The requests of a film file number, in each section's table: the request
-- searches by file number (of one section or of every one) look the number
-- up, where without an index each section's requests were read whole to
-- find the few of the patient's folder.
CREATE INDEX ixtbXRRequestFileNum ON tbXRRequest(XrayNum);
CREATE INDEX ixtbCTRequestFileNum ON tbCTRequest(XrayNum);
CREATE INDEX ixtbULRequestFileNum ON tbULRequest(XrayNum);
CREATE INDEX ixtbMRIRequestFileNum ON tbMRIRequest(XrayNum);
CREATE INDEX ixtbMammoMasterFileNum ON tbMammoMaster(XrayNum);
CREATE INDEX ixtbOBULRequestFileNum ON tbOBULRequest(XrayNum);
CREATE INDEX ixtbNucMasterFileNum ON tbNucMaster(XrayNum);
CREATE INDEX ixtbRequestMasterFileNum ON tbRequestMaster(XrayNum);

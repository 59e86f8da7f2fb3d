-- The versions list of a result (each version's number, verification date
-- and verifier) read from an index alone: in the history rows those columns
-- come after the result's texts, so reading them from the rows went through
-- each version's whole text, and a result verified many times took the
-- longer to open and to verify again. The index on the request and the
-- version number alone goes: the new one begins with it.
DROP INDEX ixtbXrResultHistoryRequest;
CREATE INDEX ixtbXrResultHistoryVersions ON tbXrResultHistory(RequestNum, Version, VerifyDate, VerifybyID);
DROP INDEX ixtbCTResultHistoryRequest;
CREATE INDEX ixtbCTResultHistoryVersions ON tbCTResultHistory(RequestNum, Version, VerifyDate, VerifybyID);
DROP INDEX ixtbUltraResultHistoryRequest;
CREATE INDEX ixtbUltraResultHistoryVersions ON tbUltraResultHistory(RequestNum, Version, VerifyDate, VerifybyID);
DROP INDEX ixtbMRIResultHistoryRequest;
CREATE INDEX ixtbMRIResultHistoryVersions ON tbMRIResultHistory(RequestNum, Version, VerifyDate, VerifybyID);
DROP INDEX ixtbMAMMOResultHistoryRequest;
CREATE INDEX ixtbMAMMOResultHistoryVersions ON tbMAMMOResultHistory(RequestNum, Version, VerifyDate, VerifybyID);
DROP INDEX ixtbOBResultHistoryRequest;
CREATE INDEX ixtbOBResultHistoryVersions ON tbOBResultHistory(RequestNum, Version, VerifyDate, VerifybyID);
DROP INDEX ixtbNucResultHistoryRequest;
CREATE INDEX ixtbNucResultHistoryVersions ON tbNucResultHistory(RequestNum, Version, VerifyDate, VerifybyID);
DROP INDEX ixtbRadioResultHistoryRequest;
CREATE INDEX ixtbRadioResultHistoryVersions ON tbRadioResultHistory(RequestNum, Version, VerifyDate, VerifybyID);

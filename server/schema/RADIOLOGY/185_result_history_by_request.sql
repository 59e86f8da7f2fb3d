-- A result's kept texts are read by its request: the results file counts
-- them per row, the history window lists them, the withdrawal adds one.
CREATE INDEX ixXrResultHistoryRequest ON tbXrResultHistory(RequestNum);
CREATE INDEX ixCTResultHistoryRequest ON tbCTResultHistory(RequestNum);
CREATE INDEX ixUltraResultHistoryRequest ON tbUltraResultHistory(RequestNum);
CREATE INDEX ixMRIResultHistoryRequest ON tbMRIResultHistory(RequestNum);
CREATE INDEX ixMAMMOResultHistoryRequest ON tbMAMMOResultHistory(RequestNum);
CREATE INDEX ixOBResultHistoryRequest ON tbOBResultHistory(RequestNum);
CREATE INDEX ixNucResultHistoryRequest ON tbNucResultHistory(RequestNum);
CREATE INDEX ixRadioResultHistoryRequest ON tbRadioResultHistory(RequestNum);

-- The radiation-oncology section's charge-slip counters.
INSERT INTO tbchargeslipsetup (Revenueid, IPDSlip, OPDSlip) VALUES ('RO', 10001, 50001);

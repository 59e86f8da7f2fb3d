-- Site set-up charge-slip counters.
INSERT INTO tbchargeslipsetup (Revenueid, IPDSlip, OPDSlip) VALUES ('XR', 10001, 50001);
INSERT INTO tbchargeslipsetup (Revenueid, IPDSlip, OPDSlip) VALUES ('CT', 10001, 50001);
INSERT INTO tbchargeslipsetup (Revenueid, IPDSlip, OPDSlip) VALUES ('US', 10001, 50001);
INSERT INTO tbchargeslipsetup (Revenueid, IPDSlip, OPDSlip) VALUES ('MR', 10001, 50001);
INSERT INTO tbchargeslipsetup (Revenueid, IPDSlip, OPDSlip) VALUES ('MM', 10001, 50001);
INSERT INTO tbchargeslipsetup (Revenueid, IPDSlip, OPDSlip) VALUES ('OB', 10001, 50001);
INSERT INTO tbchargeslipsetup (Revenueid, IPDSlip, OPDSlip) VALUES ('NU', 10001, 50001);
INSERT INTO tbchargeslipsetup (Revenueid, IPDSlip, OPDSlip) VALUES ('P4', 10001, 50001);

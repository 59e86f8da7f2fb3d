-- Laboratory work for X-ray still pending for Carlos Buenaventura (920002),
-- and done for Rosario Valenzuela (920001).
INSERT INTO tbLabWorkOrder (IdNum, RevenueID, Description, OrderDate, Status) VALUES ('920002', 'XR', 'Serum creatinine before contrast study', substr(getdate(), 1, 10) || ' 08:00:00.000', 'P');
INSERT INTO tbLabWorkOrder (IdNum, RevenueID, Description, OrderDate, Status) VALUES ('920001', 'XR', 'Complete blood count', date(substr(getdate(), 1, 10), '-1 day') || ' 08:00:00.000', 'D');

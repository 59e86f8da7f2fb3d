-- Radiologic technologists without a log-in of their own (they pick films
-- and are named on results, but never sign in).
INSERT INTO tbPasswordMain (EmployeeID, LastName, FirstName, MiddleName, Initial, Position, OriginalDepartment, Status) VALUES ('4002', 'Reyes', 'Paolo', 'Cruz', 'PCR', 'Radiologic Technologist', 'IMG', 'A');
INSERT INTO tbPasswordMain (EmployeeID, LastName, FirstName, MiddleName, Initial, Position, OriginalDepartment, Status) VALUES ('4003', 'Reyes', 'Camille', 'Tan', 'CTR', 'Radiologic Technologist', 'IMG', 'A');
INSERT INTO tbPasswordMain (EmployeeID, LastName, FirstName, MiddleName, Initial, Position, OriginalDepartment, Status) VALUES ('4004', 'Domingo', 'Rafael', 'Lim', 'RLD', 'Radiologic Technologist', 'IMG', 'A');
INSERT INTO tbPasswordMain (EmployeeID, LastName, FirstName, MiddleName, Initial, Position, OriginalDepartment, Status) VALUES ('0123', 'Valdez', 'Shaira', 'Go', 'SGV', 'Radiologic Technologist', 'IMG', 'A');

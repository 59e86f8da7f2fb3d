-- Nuclear-medicine technologists, named on nuclear results.
INSERT INTO tbPasswordMain (EmployeeID, LastName, FirstName, MiddleName, Initial, Position, OriginalDepartment, Status) VALUES ('4101', 'Lorenzo', 'Mark', 'Dy', 'MDL', 'Nuclear Medicine Technologist', 'IMG', 'A');
INSERT INTO tbPasswordMain (EmployeeID, LastName, FirstName, MiddleName, Initial, Position, OriginalDepartment, Status) VALUES ('4102', 'Lorenzo', 'Joy', 'Sy', 'JSL', 'Nuclear Medicine Technologist', 'IMG', 'A');

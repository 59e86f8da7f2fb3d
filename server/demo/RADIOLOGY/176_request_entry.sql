-- Request entry switches: X-ray counts films per exam in the grid and lets
-- the clerk add lines to a ward request; CT posts films as supplies;
-- mammography books its exams one by one.
UPDATE tbRadioSetup SET Film = '1', FilmStockCard = '0', AddNurseRequests = '1' WHERE Department = 'XR';
UPDATE tbRadioSetup SET Film = '1', FilmStockCard = '1' WHERE Department = 'CT';
UPDATE tbRadioSetup SET SchedPerExam = 1 WHERE Department = 'MM';

-- Request entry switches: X-ray counts films per exam in the grid and lets
-- the clerk add lines to a ward request; CT posts films as supplies;
-- mammography alone books its exams one by one (booking per exam keeps the
-- doctor boxes from being typed in, so the sections with readers' fees do not).
UPDATE tbRadioSetup SET Film = '1', FilmStockCard = '0', AddNurseRequests = '1' WHERE Department = 'XR';
UPDATE tbRadioSetup SET Film = '1', FilmStockCard = '1' WHERE Department = 'CT';
UPDATE tbRadioSetup SET SchedPerExam = CASE WHEN Department = 'MM' THEN 1 ELSE 0 END;

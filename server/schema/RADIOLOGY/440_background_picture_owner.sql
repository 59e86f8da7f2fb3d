-- The employee who first stored the main window's background picture.
ALTER TABLE tbRadBG ADD COLUMN userid TEXT COLLATE RADCI;

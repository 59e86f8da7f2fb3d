-- The self-update command lines the department would run at exit once the
-- institution record announces an update (it does not in the demo).
INSERT INTO tblBatchLineCodes (lineNumber, lineCode) VALUES (1, 'echo Updating the imaging client');
INSERT INTO tblBatchLineCodes (lineNumber, lineCode) VALUES (2, 'copy \\quillmere-fs\ris\update\RISUpdate{date}');
INSERT INTO tblBatchLineCodes (lineNumber, lineCode) VALUES (3, 'echo Update finished');

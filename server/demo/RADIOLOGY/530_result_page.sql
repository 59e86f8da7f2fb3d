-- The printed result as the department prints it: every section composes
-- its page (header and logo, the patient and request blocks, the result,
-- the signatories, the disclaimer and the print date) on the department's
-- layout rows and previews it before it is printed (print mode 3).
UPDATE tbrissettings SET SettingValue = '3' WHERE SettingID = 38;
UPDATE tbRadioSetup SET ResultFormatted = '0';

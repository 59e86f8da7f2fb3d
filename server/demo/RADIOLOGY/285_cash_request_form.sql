-- X-ray prints the cash request form with an assessment's charge slip
-- (for a user allowed to print request forms).
UPDATE tbRadioSetup SET CashRequestForm = '1' WHERE Department = 'XR';

-- Every section registers walk-in patients ("Add Walkin" of the patient list).
UPDATE tbRadioSetup SET WalkIn = '1';

-- The radiation-oncology section's mark-ups on the scale of the other
-- sections (171_pricing.sql): its set-up row came with the department's
-- first figures, written as whole numbers, so that a "*" mark-up of 20 made
-- a STAT treatment 21 times its price. As MRI and OB ultrasound: STAT a
-- quarter more, portable a fifth, ER patients and beyond regular hours a
-- tenth, holidays a quarter, no highest mark-up limit.
UPDATE tbRadioSetup SET Markup = '0.25', MarkUpOperator = '*', PMarkUp = '0.2', Operator = '*', ERPatientMarkUp = '0.1', ERPatientOperator = '*', HolidayMarkUp = '0.25', HolidayOperator = '*', BeyondRegHrsMarkUp = '0.1', BeyondRegHrsMarkUpOperator = '*', HighestMarkUpLimit = '0' WHERE Department = 'RO';

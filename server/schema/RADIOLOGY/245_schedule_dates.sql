-- The scheduling window lists a section's bookings by their exam date.
CREATE INDEX ixRadioScheduleSectionDate ON tbRadioSchedule(RevenueID, ExamDate);

-- The other-revenue master under the name and key column some sites'
-- late-charge pricing reads it by (tbCoOtherRevenueID, OtherRevevenueID).
CREATE VIEW tbCoOtherRevenueID AS
SELECT r.*, r.OtherRevenueID AS OtherRevevenueID FROM tbCoOtherRevenue r;

-- Selling prices of every supply, and two supplies of the CT stock without
-- stock: barium none left, X-ray film two short.
UPDATE tbinvmaster SET SellingPriceIn = SellingPrice * 1.05, SellingPriceOut = SellingPrice;
INSERT INTO tbinvent (ItemID, LocationID, OnHand) VALUES ('100202', '22', 0);
INSERT INTO tbinvent (ItemID, LocationID, OnHand) VALUES ('100204', '22', -2);

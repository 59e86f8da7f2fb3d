-- The pharmacy's medicines (stock location 20) and the central supply's
-- items (location 21) the request windows order: one medicine inactive, one
-- out of stock at the pharmacy, one supply out of stock; two priced at 12.50.
INSERT INTO tbinvmaster (ItemID, ItemName, Unrestricted, SellingPrice, SellingPriceIn, SellingPriceOut, Inactive) VALUES ('20101', 'PARACETAMOL 500MG TAB', '1', 2.25, 2.5, 2.25, 0);
INSERT INTO tbinvmaster (ItemID, ItemName, Unrestricted, SellingPrice, SellingPriceIn, SellingPriceOut, Inactive) VALUES ('20102', 'AMOXICILLIN 500MG CAP', '1', 8.5, 9.25, 8.5, 0);
INSERT INTO tbinvmaster (ItemID, ItemName, Unrestricted, SellingPrice, SellingPriceIn, SellingPriceOut, Inactive) VALUES ('20103', 'IBUPROFEN 400MG TAB', '1', 4, 4.5, 4, 1);
INSERT INTO tbinvmaster (ItemID, ItemName, Unrestricted, SellingPrice, SellingPriceIn, SellingPriceOut, Inactive) VALUES ('20104', 'DIAZEPAM 5MG TAB', '1', 6, 6.5, 6, 0);
INSERT INTO tbinvmaster (ItemID, ItemName, Unrestricted, SellingPrice, SellingPriceIn, SellingPriceOut, Inactive) VALUES ('20105', 'METOCLOPRAMIDE 10MG AMP', '1', 11, 12.5, 11, 0);
INSERT INTO tbinvmaster (ItemID, ItemName, Unrestricted, SellingPrice, SellingPriceIn, SellingPriceOut, Inactive) VALUES ('30101', 'GAUZE PAD 4X4 STERILE', '1', 3, 3.5, 3, 0);
INSERT INTO tbinvmaster (ItemID, ItemName, Unrestricted, SellingPrice, SellingPriceIn, SellingPriceOut, Inactive) VALUES ('30102', 'IV CANNULA G22', '1', 85, 95, 85, 0);
INSERT INTO tbinvmaster (ItemID, ItemName, Unrestricted, SellingPrice, SellingPriceIn, SellingPriceOut, Inactive) VALUES ('30103', 'URINARY CATHETER FR16', '1', 120, 135, 120, 0);
INSERT INTO tbinvmaster (ItemID, ItemName, Unrestricted, SellingPrice, SellingPriceIn, SellingPriceOut, Inactive) VALUES ('30104', 'MICROPORE TAPE 1 INCH', '1', 11, 12.5, 11, 0);
INSERT INTO tbinvent (ItemID, LocationID, OnHand) VALUES ('20101', '20', 500);
INSERT INTO tbinvent (ItemID, LocationID, OnHand) VALUES ('20102', '20', 200);
INSERT INTO tbinvent (ItemID, LocationID, OnHand) VALUES ('20103', '20', 100);
INSERT INTO tbinvent (ItemID, LocationID, OnHand) VALUES ('20104', '20', 0);
INSERT INTO tbinvent (ItemID, LocationID, OnHand) VALUES ('20105', '20', 30);
INSERT INTO tbinvent (ItemID, LocationID, OnHand) VALUES ('30101', '21', 1000);
INSERT INTO tbinvent (ItemID, LocationID, OnHand) VALUES ('30102', '21', 150);
INSERT INTO tbinvent (ItemID, LocationID, OnHand) VALUES ('30103', '21', 0);
INSERT INTO tbinvent (ItemID, LocationID, OnHand) VALUES ('30104', '21', 40);
INSERT INTO tbInvLocation (LocationID, Description, InventoryType) VALUES ('20', 'Pharmacy', 'PH');
INSERT INTO tbInvLocation (LocationID, Description, InventoryType) VALUES ('21', 'Central supply', 'CS');
-- Socialized prices of the pharmacy (when inventory switch 89 is on).
INSERT INTO tbInvSocialize (LocationID, ItemID, RoomClassID, SellingPriceIn, SellingPriceOut) VALUES ('20', '20101', 'A', 2.75, 2.25);
INSERT INTO tbInvSocialize (LocationID, ItemID, RoomClassID, SellingPriceIn, SellingPriceOut) VALUES ('20', '20101', 'B', 3, 2.25);

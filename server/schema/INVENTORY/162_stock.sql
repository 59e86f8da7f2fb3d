-- Selling prices of an item to admitted and to out-patients, where no
-- socialized price of the room class applies.
ALTER TABLE tbinvmaster ADD COLUMN SellingPriceIn MONEY;
ALTER TABLE tbinvmaster ADD COLUMN SellingPriceOut MONEY;

-- What a revenue code carries for charging: items, accounts, inventory link.
ALTER TABLE tbCoRevenueCode ADD COLUMN WithItems TEXT COLLATE RADCI DEFAULT '0';
ALTER TABLE tbCoRevenueCode ADD COLUMN AccountCode TEXT COLLATE RADCI;
ALTER TABLE tbCoRevenueCode ADD COLUMN GroupCode TEXT COLLATE RADCI;
ALTER TABLE tbCoRevenueCode ADD COLUMN SearchInventory BIT DEFAULT 0;
ALTER TABLE tbCoRevenueCode ADD COLUMN CashCommunication BIT DEFAULT 0;
ALTER TABLE tbCoRevenueCode ADD COLUMN InvCode TEXT COLLATE RADCI;

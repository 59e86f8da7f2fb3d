-- An item taken off the formulary stays in the master, marked inactive.
ALTER TABLE tbinvmaster ADD COLUMN Inactive BIT DEFAULT 0;

-- A save writes its supplies' stock cards under a number of its own and
-- gives them the charge slip's number once the slip is drawn; a cancellation
-- sums a slip's stock cards. Both find the cards by their reference, in a
-- table that grows with every supply the hospital posts.
CREATE INDEX ixtbInvStockCardReference ON tbInvStockCard(Reference);

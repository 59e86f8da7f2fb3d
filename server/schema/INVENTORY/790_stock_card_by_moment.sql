-- The stock card's postings by the moment each was posted: the stock
-- reports read a period's postings, which without it were found among
-- every posting ever made.
CREATE INDEX ixtbInvStockCardPosted ON tbInvStockCard(PostedAt);

-- Text now sorts and compares as on the department server, in ICU's order
-- (punctuation before the digits, a full-width letter as its letter,
-- Georgian and Chinese in their own places): the indexes kept in the
-- order before are built again, once. The upgrade sets the new order on its
-- connection before this step (server::dialect::IcuTextOrderStep).
REINDEX RADCI;

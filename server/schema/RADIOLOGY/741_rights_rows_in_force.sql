-- An employee's rights row is in force when its isActive is 1: every
-- reading of the row takes that one (the rights granted at log-in, the
-- verification rights, the cancellation of a verified result), and a row
-- set aside grants nothing. An earlier release's log-in read a NULL as in
-- force while the other readings did not. The program's own save always
-- writes 1, so a NULL came from outside it, and its employee worked with
-- every right of the row: it is kept in force, so that no administrator is
-- locked out by the upgrade.
UPDATE tbRadioUserRights SET isActive = 1 WHERE isActive IS NULL;

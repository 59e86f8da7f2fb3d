-- Names with letters beyond ASCII (PEÑA, Gómez) now sort with their base
-- letter, as on the department server, where they sorted after Z before:
-- the indexes kept in the old order are built again, once.
REINDEX RADCI;

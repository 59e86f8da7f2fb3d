// The set-up statements are defined beside their windows' topics
// (statements_<topic>.cpp); this file keeps the folder's library whole while
// a topic has none.
#include "setup/statements.h"

#pragma once
// The receiver moved to the shared test support.
#include "support/email_smtp_receiver.h"

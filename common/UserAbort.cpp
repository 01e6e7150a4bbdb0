/*
 * Defines the cancel flag, which starts at 0, not cancelled.
 */
#include "common/UserAbort.h"

int g_bUserAbort = 0;

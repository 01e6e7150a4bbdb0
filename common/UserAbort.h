#pragma once

// Process-wide cancel flag: set by Escape or a print dialog's Cancel while long work runs, polled by
// the loaders and the print loop, cleared before a document is opened.
extern int g_bUserAbort;

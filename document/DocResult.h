#pragma once
// The results of loading and saving a document file and the messages the document shows for them.

#include <cstdint>

enum class DocLoadResult : int32_t {
    loaded = 0,
    outOfMemory = 1,
    notFound = 2,  // the file does not exist
    readError = 3, // it exists but cannot be opened or read
    formatError = 4,
    noValidData = 5, // from the import of exchange files, never from a document file
    cancelled = 6,
    newerVersion = 9,
    paperSizeRejected = 10,
};

enum class DocSaveResult : int32_t {
    saved = 0,
    outOfMemory = 1,
    cannotCreate = 7,
    writeFailed = 8, // the previous file stays as it was
};

// The string id of the message for a failed load or save; 0 for success.
uint32_t LoadResultMessageId(DocLoadResult result);
uint32_t SaveResultMessageId(DocSaveResult result);

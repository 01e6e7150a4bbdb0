#include "document/DocResult.h"

uint32_t LoadResultMessageId(DocLoadResult result) {
    switch (result) {
    case DocLoadResult::loaded:
        return 0;
    case DocLoadResult::outOfMemory:
        return 1617; // "Insufficient working memory or disk space."
    case DocLoadResult::notFound:
        return 1618; // "The file cannot be found."
    case DocLoadResult::formatError:
        return 1619; // "There is an error in the file contents."
    case DocLoadResult::noValidData:
        return 1620; // "No valid data."
    case DocLoadResult::cancelled:
        return 1621; // "File loading aborted."
    case DocLoadResult::newerVersion:
        return 1626; // "This is new version of file. ..."
    case DocLoadResult::paperSizeRejected:
        return 1689; // "This file is outside the range of the paper size ..."
    case DocLoadResult::readError:
        break;
    }
    return 1622; // "The file cannot be loaded."
}

uint32_t SaveResultMessageId(DocSaveResult result) {
    switch (result) {
    case DocSaveResult::saved:
        return 0;
    case DocSaveResult::outOfMemory:
        return 1617; // "Insufficient working memory or disk space."
    case DocSaveResult::cannotCreate:
        return 1624; // "A file cannot be created."
    case DocSaveResult::writeFailed:
        break;
    }
    return 1625; // "Cannot write to file."
}

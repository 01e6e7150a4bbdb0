/*
 * Tests a file's type by its last extension, so "a.b.zvd" counts as ".zvd".
 */
#include "document/FileExtension.h"

#include "common/StringTable.h"
#include "platform/NoCase.h"

#include <filesystem>

bool HasExtension(std::string_view strPath, uint32_t nExtensionId) {
    return EqualsNoCase(std::filesystem::path(strPath).extension().string(), LoadString(nExtensionId));
}

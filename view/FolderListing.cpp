/*
 * Lists a folder through error codes: one from the iteration ends the loop with the names gathered
 * so far, one from an entry's status skips that entry.
 */
#include "view/FolderListing.h"

#include "platform/NoCase.h"

#include <algorithm>

std::vector<std::string> ListRegularFiles(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code statusError;
        if (std::filesystem::is_regular_file(it->status(statusError)) && !statusError)
            names.push_back(it->path().filename().string());
    }
    // "A.dxf" and "a.dxf" tie without case, so their bytes decide and the order never depends on
    // the directory's.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const LessNoCase less;
        return less(a, b) || (!less(b, a) && a < b);
    });
    return names;
}

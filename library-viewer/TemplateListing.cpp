/*
 * Reads the template folder afresh on each call and gives sorted design names. A search is the
 * full listing with the names that lack the text taken out, so both come in the same order.
 */
#include "library-viewer/TemplateListing.h"

#include "platform/NoCase.h"

#include <algorithm>
#include <system_error>

namespace {

bool ContainsNoCase(const std::string& strText, const std::string& strPart) {
    return std::search(strText.begin(), strText.end(), strPart.begin(), strPart.end(),
                       [](char a, char b) { return FoldAsciiCase(a) == FoldAsciiCase(b); }) != strText.end();
}

} // namespace

std::string DesignNameOf(const std::string& strFileName) {
    const size_t dot = strFileName.rfind('.');
    return dot == std::string::npos ? strFileName : strFileName.substr(0, dot);
}

std::vector<std::string> ListTemplates(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // A missing or unreadable folder sets ec at once and gives an empty list; an error on the way
    // ends the loop with the names found so far.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string strFile = it->path().filename().string();
        // More than four characters means that a file called just ".zvt", which would have no
        // name, is left out.
        if (strFile.size() > 4 &&
            EqualsNoCase(std::string_view(strFile).substr(strFile.size() - 4), ".zvt") &&
            !it->is_directory(ec))
            names.push_back(DesignNameOf(strFile));
    }
    std::sort(names.begin(), names.end(), LessNoCase());
    return names;
}

std::vector<std::string> SearchTemplates(const std::filesystem::path& folder, const std::string& strText) {
    // std::search finds an empty part at the start of a text, so without this check the search
    // would list the templates instead of none.
    if (strText.empty())
        return {};
    std::vector<std::string> names = ListTemplates(folder);
    std::erase_if(names, [&](const std::string& strName) { return !ContainsNoCase(strName, strText); });
    return names;
}

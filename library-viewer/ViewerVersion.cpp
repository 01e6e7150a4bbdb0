/*
 * Cuts the version as text, by its dots, so leading zeros such as in "3.05" survive.
 */
#include "library-viewer/ViewerVersion.h"

std::string ShortVersion(const std::string& strFullVersion) {
    const size_t first = strFullVersion.find('.');
    if (first == std::string::npos)
        return "0.0";
    // With a single dot the second find gives npos, and substr then keeps the whole text.
    return strFullVersion.substr(0, strFullVersion.find('.', first + 1));
}

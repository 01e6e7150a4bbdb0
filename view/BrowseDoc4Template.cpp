/*
 * Makes an item only for files whose extension is among the ids the opener set; with none set,
 * nothing is listed.
 */
#include "view/BrowseDoc4Template.h"

#include "document/FileExtension.h"
#include "view/DocBrowseItem.h"

#include <algorithm>

std::unique_ptr<CDxfBrowseItem> CBrowseDoc4Template::MakeItem(const std::string& strName) const {
    const bool bListed = std::any_of(m_extensionIds.begin(), m_extensionIds.end(),
                                     [&](uint32_t nId) { return HasExtension(strName, nId); });
    return bListed ? std::make_unique<CDocBrowseItem>() : nullptr;
}

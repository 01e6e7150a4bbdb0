#pragma once
// The browse document of the template picker: only the files of the extensions its opener gives,
// one selected item at most, labels without their extensions.

#include "view/BrowseDoc.h"

#include <cstdint>
#include <vector>

class CBrowseDoc4Template : public CBrowseDoc {
public:
    CBrowseDoc4Template() { m_bSingleSelect = 1; }

    // The string ids of the extensions listed (".ZVT" ...); none until the opener sets them.
    std::vector<uint32_t> m_extensionIds;

protected:
    std::unique_ptr<CDxfBrowseItem> MakeItem(const std::string& strName) const override;
    bool StripsExtensions() const override { return true; }
};

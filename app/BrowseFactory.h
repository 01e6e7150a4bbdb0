#pragma once
// The thumbnail browser's template: its document, its window of three panes and its grid, made for
// the main window's browse command.

#include "platform/qt/DocTemplate.h"

#include <cstdint>
#include <string_view>

inline constexpr uint32_t IDR_BROWSE_TEMPLATE = 111;
// The window's title until its tree names a folder.
inline constexpr std::string_view kBrowseTitle = "Thumbnails";

class CBrowseFactory : public CDocTemplate::CFactory {
public:
    std::unique_ptr<CDocument> CreateDocument() override;
    // Placed in the main window's document area as the profile last left it.
    std::unique_ptr<CMdiChild> CreateFrame() override;
    std::unique_ptr<CView> CreateView(CDocument& document) override;
};

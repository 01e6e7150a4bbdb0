/*
 * Turns the size choice into thumbnail, cell and font sizes, and wraps a design's name in caption
 * markup that GetCellName later strips off again. Nothing here keeps state.
 */
#include "library-viewer/GridCells.h"

#include <algorithm>
#include <cmath>

int ThumbnailSize(int nSizeIndex) {
    switch (nSizeIndex) {
    case 1:
        return 80;
    case 2:
        return 100;
    default:
        return kSmallThumbnail;
    }
}

int CaptionFontSize(int nThumbnailSize) {
    if (nThumbnailSize >= 50 && nThumbnailSize <= 79)
        return 7;
    if (nThumbnailSize >= 80 && nThumbnailSize <= 100)
        return 8;
    return 6;
}

int TableCellSize(int nThumbnailSize) {
    return static_cast<int>(std::lround(nThumbnailSize * 1.2));
}

int TableColumnCount(int nGridWidth, int nScrollBarWidth, int nThumbnailSize) {
    // With a grid 500 wide, a scroll bar of 20 and thumbnails of 80, cells are 96 wide and 480 /
    // 96 gives 5 columns.
    return std::max(1, (nGridWidth - nScrollBarWidth) / TableCellSize(nThumbnailSize));
}

std::string CellCaption(const std::string& strName, int nFontSize) {
    return "<P align=\"center\"><FONT size=\"" + std::to_string(nFontSize) + "\">" + strName + "</FONT></P>";
}

std::string GetCellName(const std::string& strCellText) {
    std::string text = strCellText;
    // An unclosed tag erases the rest of the text, so the loop ends and the answer is "0".
    while (!text.empty() && text.front() == '<') {
        const size_t close = text.find('>');
        text.erase(0, close == std::string::npos ? text.size() : close + 1);
    }
    text = text.substr(0, text.find('<'));
    return text.empty() ? "0" : text;
}

std::string ImageCountText(int nCount) {
    return std::to_string(nCount) + (nCount == 1 ? " image" : " images");
}

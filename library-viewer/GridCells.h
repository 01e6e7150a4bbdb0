#pragma once
// The grid's sizes and cell texts: a cell's caption is mini-HTML around the design's name, and
// the name is read back from it.

#include <string>

inline constexpr int kSmallThumbnail = 60;

// 60, 80 or 100 for the size list's index; 60 for an index that is no choice.
int ThumbnailSize(int nSizeIndex);
// 7 for sizes 50-79, 8 for 80-100, 6 otherwise.
int CaptionFontSize(int nThumbnailSize);
// The width of a Table View column (and the height of its rows).
int TableCellSize(int nThumbnailSize);
// The Table View's column count for the grid width; at least one.
int TableColumnCount(int nGridWidth, int nScrollBarWidth, int nThumbnailSize);

// A centred paragraph with a FONT element of that size around the name.
std::string CellCaption(const std::string& strName, int nFontSize);
// Drops the leading tags, then cuts at the next tag; "0" for an empty cell.
std::string GetCellName(const std::string& strCellText);

// "1 image", "5 images", "0 images".
std::string ImageCountText(int nCount);

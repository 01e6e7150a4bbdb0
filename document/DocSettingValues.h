#pragma once
// What the Document Settings dialog edits for a document, and the main frame's values of new
// documents that the document's settings runner reads and stores back.

#include "output/PaperSize.h"

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr size_t kUserPaperSizeCount = 16;
// A default paper is kept as its name id less this.
inline constexpr int32_t kFirstPaperNameId = 900;

using CUserPaperSizes = std::array<CPaperSize, kUserPaperSizeCount>;

struct CDocSettingValues {
    CPaperSize paper;
    int32_t nPaperId = -1; // a new document's default paper (name id); -1 for an open one
    int32_t bUseRegMarks = 0;
    int32_t bMarginExpansion = 0;
    int32_t bCarrierSheet = 0;
    int32_t bLandscape = 0;
    CUserPaperSizes userSizes;
    int nUnit = 0; // 0 millimetres, 1 inches
    int nModel = -1;
    bool bNewDocument = false;
    // A handed-over file is being opened: the paper is chosen without showing the dialog.
    bool bQuiet = false;
};

// The main frame's options for new documents and its user paper sizes.
struct CNewDocumentDefaults {
    int nPaperIndex = 0; // name id less kFirstPaperNameId
    int bUseRegMarks = 0;
    int bCarrierSheet = 0;
    int bMarginExpansion = 0;
    int bLandscape = 1;
    CUserPaperSizes userSizes;
};

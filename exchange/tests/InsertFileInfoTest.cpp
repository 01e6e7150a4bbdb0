// The insert-file dialog's filters, default extensions and what a choice stores.
#include "exchange/InsertFileInfo.h"

#include <gtest/gtest.h>

namespace {

// The text is made of pairs of label and pattern, each part ended by a bar, with one more bar at
// the end. The order matters: a pair's position is its filter index, 0 for the combined entry, 1
// to 10 for the single formats, 11 for all files.
TEST(InsertFileInfo, FilterListsTheCombinedTenSingleAndAllFiles) {
    EXPECT_EQ(CInsertFileInfo::FilterText(),
              "Image Files / Meta Files|*.WMF;*.EMF;*.BMP;*.RLC;*.TIF;*.CG4;*.PCX;*.CIT;*.RAS;*.JPG;|"
              "Windows Meta File (*.WMF)|*.WMF|Enhanced Meta File (*.EMF)|*.EMF|Bitmap Files (*.BMP)|*.BMP|"
              "CAD Overlay ESP Files (*.RLC)|*.RLC|TIFF Files (*.TIF)|*.TIF|CALS G4 Files (*.CG4)|*.CG4|"
              "PCX Files (*.PCX)|*.PCX|INTERGRAPH Files (*.CIT)|*.CIT|Sun Raster Files (*.RAS)|*.RAS|"
              "JPEG Files (*.JPG)|*.JPG|All Files (*.*)|*.*||");
}

// Entries 0 and 11 stand for no single format and give no extension; -1 and 12 lie outside the
// list and must give the same.
TEST(InsertFileInfo, DefaultExtensionFollowsTheFilter) {
    const struct {
        int nIndex;
        const char* pszExtension;
    } cases[] = {{0, ""}, {1, "WMF"}, {3, "BMP"}, {10, "JPG"}, {11, ""}, {-1, ""}, {12, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(CInsertFileInfo::DefaultExtension(c.nIndex), c.pszExtension) << c.nIndex;
}

TEST(InsertFileInfo, AcceptStoresPathFolderAndIndex) {
    CInsertFileInfo info;
    EXPECT_EQ(info.m_nFilterIndex, 0);
    // The index is stored as passed, not derived from the .emf path. The folder keeps its closing
    // slash, so a file in the root gives "/".
    info.Accept("/home/u/pictures/logo.emf", CInsertFileInfo::kAllFilesIndex);
    EXPECT_EQ(info.m_strPath, "/home/u/pictures/logo.emf");
    EXPECT_EQ(info.m_strFolder, "/home/u/pictures/");
    EXPECT_EQ(info.m_nFilterIndex, 11);
    info.Accept("/top.bmp", 3);
    EXPECT_EQ(info.m_strFolder, "/");
}

} // namespace

// The formats the import recognises by extension, and the profile's extension per format group.
#include "exchange/ImageFormatList.h"

#include "platform/MemoryProfileStore.h"

#include <gtest/gtest.h>

namespace {

// With no profile store the list holds its built-in extensions. The order matters, since GetEntry
// and SetExtension work by position; it does not follow the type codes, as 29 stands before 26.
TEST(ImageFormatList, OpenRowsInOrder) {
    const CImageFormatList formats(nullptr);
    const struct {
        const char* pszCaption;
        const char* pszExtension;
        int32_t nTypeCode;
    } rows[] = {
        {"Bitmap Files", ".BMP", 0},      {"CAD Overlay ESP Files", ".RLC", 1},
        {"TIFF Files", ".TIF", 3},        {"CALS G4 Files", ".CG4", 7},
        {"PCX Files", ".PCX", 9},         {"INTERGRAPH Files", ".CIT", 29},
        {"Sun Raster Files", ".RAS", 26}, {"JPEG Files", ".JPG", 33},
    };
    ASSERT_EQ(formats.GetCount(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(formats.GetEntry(i).m_strCaption, rows[i].pszCaption);
        EXPECT_EQ(formats.GetEntry(i).m_strExtension, rows[i].pszExtension);
        EXPECT_EQ(formats.GetEntry(i).m_nTypeCode, rows[i].nTypeCode);
    }
}

TEST(ImageFormatList, FindsTypeCodesInAnyCase) {
    const CImageFormatList formats(nullptr);
    // Each format has a single extension, so .tiff and .jpeg are not found. A dot in a folder name
    // does not start an extension, and neither does one that opens the file name, as in /a/.bmp.
    const struct {
        const char* pszPath;
        int32_t nTypeCode;
    } cases[] = {
        {"/a/PICTURE.BMP", 0}, {"/a/picture.bmp", 0},
        {"scan.Tif", 3},       {"/a/photo.jpg", 33},
        {"picture.tiff", -1},  {"dir.x/name", -1},
        {"/a/.bmp", -1},       {"photo.jpeg", -1},
        {"a.ras", 26},         {"", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formats.FindTypeCode(c.pszPath), c.nTypeCode) << c.pszPath;
}

TEST(ImageFormatList, ProfileExtensionReplacesItsGroupOnly) {
    CMemoryProfileStore profile;
    // The key is the type code and the value goes without a dot. TIFF takes the place of .TIF
    // instead of joining it, so picture.tif is no longer found.
    profile.WriteString("Option\\File", "3", "TIFF");
    profile.WriteString("Option\\File", "33", "JPEG");
    const CImageFormatList formats(&profile);
    EXPECT_EQ(formats.GetEntry(2).m_strExtension, ".TIFF");
    EXPECT_EQ(formats.FindTypeCode("picture.tiff"), 3);
    EXPECT_EQ(formats.FindTypeCode("picture.tif"), -1);
    EXPECT_EQ(formats.FindTypeCode("photo.jpeg"), 33);
    EXPECT_EQ(formats.FindTypeCode("PICTURE.BMP"), 0);
}

TEST(ImageFormatList, GroupsJoinTheVariantsOfAFormat) {
    // The codes 6, 10 and 25 fall under 3, 34 under 0 and 27 under 26; the others are their own
    // group.
    const struct {
        int32_t nTypeCode;
        int32_t nGroup;
    } cases[] = {{3, 3}, {6, 3}, {10, 3}, {25, 3}, {34, 0}, {0, 0}, {27, 26}, {7, 7}, {33, 33}, {29, 29}};
    for (const auto& c : cases)
        EXPECT_EQ(CImageFormatList::FormatGroup(c.nTypeCode), c.nGroup) << c.nTypeCode;
}

TEST(ImageFormatList, SetExtensionIgnoresIndicesOutsideTheList) {
    CImageFormatList formats(nullptr);
    // Index 7 is the last of the eight entries, JPEG. 8 and -1 lie just outside and must change
    // nothing.
    formats.SetExtension(7, ".JPE");
    formats.SetExtension(8, ".XYZ");
    formats.SetExtension(-1, ".XYZ");
    EXPECT_EQ(formats.FindTypeCode("a.jpe"), 33);
    EXPECT_EQ(formats.FindTypeCode("a.xyz"), -1);
}

} // namespace

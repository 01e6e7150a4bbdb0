/*
 * Resolves a page number to the offset of its directory by following the file's chain of
 * directories to the end, since the page count comes from the same walk as the selection.
 * WalkChain does one pass and returns its tallies in a Walk. FindTiffPage may run it a second time
 * with a wider notion of a page, then turns the tallies into a location or an error.
 */
#include "filters/PIXFTIF/TiffPageFinder.h"

#include "filters/FilterFileInfo.h"
#include "filters/frame/FilterError.h"

#include <algorithm>
#include <cstdint>
#include <set>

namespace {

constexpr uint16_t kTagNewSubfileType = 254;
constexpr uint16_t kTagPageNumber = 297;

struct Walk {
    // Also the one-based place of the current directory while the walk is under way.
    uint32_t nPages = 0;
    uint64_t nSelected = 0;
    // The total from the first PageNumber tag found; once it is nonzero, a page is selected by its
    // tag and no longer by its place.
    uint32_t nPageCountTag = 0;
};

// One walk of the chain; bCountAll counts reduced-resolution directories as pages too.
Walk WalkChain(const CTiffFile& file, uint16_t nPage, bool bCountAll) {
    Walk walk;
    std::set<uint64_t> visited;
    uint64_t nOffset = file.FirstDirectory();
    while (nOffset != 0) {
        FilterRequire(visited.insert(nOffset).second, FLT_ERR_FORMAT); // a chain that points back loops
        uint16_t nEntries = 0;
        if (!file.U16(nOffset, nEntries)) {
            break;
        }
        // A count of zero at an odd offset is retried one byte further on, so a directory padded
        // to an even offset but named by the odd one is still found.
        if (nEntries == 0 && nOffset % 2 != 0 && file.U16(nOffset + 1, nEntries)) {
            ++nOffset;
        }
        ++walk.nPages;
        bool bCounted = true;
        for (uint32_t i = 0; i < nEntries; ++i) {
            const TiffEntry entry = file.Entry(nOffset + 2 + 12 * uint64_t{i});
            if (entry.nTag == kTagNewSubfileType && !bCountAll && (file.Value(entry) & 1) != 0) {
                // The directory was counted before its entries were read, so the count is taken
                // back.
                --walk.nPages;
                bCounted = false;
                break;
            }
            if (entry.nTag == kTagPageNumber && entry.nType == tiffShort && entry.nCount == 2) {
                const uint32_t nNumber = file.Value(entry, 0);
                if (walk.nPageCountTag == 0) {
                    walk.nPageCountTag = file.Value(entry, 1);
                }
                // PageNumber counts from 0 and nPages from 1: the third page must carry 2.
                FilterRequire(nNumber == walk.nPages - 1, FLT_ERR_FORMAT);
                if (walk.nSelected == 0 && nNumber + 1 == nPage) {
                    walk.nSelected = nOffset;
                }
            }
        }
        if (walk.nSelected == 0 && bCounted && walk.nPageCountTag == 0 && walk.nPages == nPage) {
            walk.nSelected = nOffset;
        }
        uint32_t nNext = 0;
        if (!file.U32(nOffset + 2 + 12 * uint64_t{nEntries}, nNext)) {
            break;
        }
        nOffset = nNext;
    }
    return walk;
}

} // namespace

TiffPageLocation FindTiffPage(const CTiffFile& file, uint16_t nPage) {
    Walk walk = WalkChain(file, nPage, false);
    // No page in the first pass means that each directory reached was marked as
    // reduced-resolution, or that none could be read.
    if (walk.nPages == 0) {
        walk = WalkChain(file, nPage, true);
    }
    FilterRequire(walk.nPages >= nPage, FLT_ERR_PARAM);
    FilterRequire(walk.nSelected != 0, FLT_ERR_FORMAT);
    return TiffPageLocation{walk.nSelected,
                            static_cast<uint16_t>(std::min<uint32_t>(walk.nPages, UINT16_MAX))};
}

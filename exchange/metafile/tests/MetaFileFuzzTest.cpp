// Damaged enhanced metafiles through every operation: result codes only, never a crash or a read
// past the bytes.

#include "exchange/metafile/MetaFileDC.h"
#include "exchange/metafile/WmfConverter.h"
#include "exchange/metafile/tests/EmfBuilder.h"
#include "exchange/metafile/tests/RegionRecords.h"
#include "platform/RecordingDC.h"
#include "platform/qt/QtPainterDC.h"
#include "platform/qt/tests/QtTestApp.h"

#include <QImage>
#include <algorithm>
#include <bit>
#include <climits>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <random>
#include <string>

namespace {

// Playing leaves the context as it found it, however the records are damaged, and plays into an
// image as well.
void PlayChecked(const CMetaFileDC& dc, const std::string& strWhat) {
    // The recording context plays first, and its result is the reference for the painter below.
    // Both 0 and -1 are fine here, because damaged records may well fail. What counts is the state
    // the context is left in.
    CRecordingDC recording;
    const int nResult = dc.Play(recording, {0, 0, 64, 64});
    EXPECT_TRUE(nResult == 0 || nResult == -1) << strWhat;
    // A picture may set or multiply a transform and then fail halfway, so this also checks that
    // Play undoes it on the failing way out.
    EXPECT_EQ(recording.GetWorldTransform(), CWorldTransform{}) << strWhat;
    // The save serves as a probe: level 1 means that nothing was left on the stack of saved
    // states. A picture that saves without restoring must have been unwound by Play.
    EXPECT_EQ(recording.SaveDC(), 1) << strWhat;
    TestApp(); // for the fonts
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::white);
    CQtPainterDC painter(image);
    // Success or failure has to follow from the records and not from the device, so the painter
    // must come to the same result as the recording.
    EXPECT_EQ(dc.Play(painter, {0, 0, 64, 64}), nResult) << strWhat;
}

// Bytes go through loading, playing, counting, extracting, suppressing and cloning in that order.
// Suppression changes the picture in place, so it has to follow the extractions, which are
// compared with a copy loaded from the untouched bytes. A failed ASSERT leaves this function only,
// and the caller goes on with its next picture.
void Exercise(const std::vector<uint8_t>& bytes, const std::string& strWhat) {
    CMetaFileDC dc;
    // Refusing the bytes is a valid answer to damage, and then there is nothing further to try.
    if (!dc.SetBits(bytes))
        return;
    PlayChecked(dc, strWhat);
    const CMetaPenCriteria any{-1, -1.0, 0.0, 0xFFFFFFFF, 0};
    // Kinds 10 to 13 are counted and no more; kinds 0 to 4 go on to the extraction of points.
    for (const int nKind : {0, 1, 2, 3, 4, 10, 11, 12, 13}) {
        const int nCount = dc.ExtractPolylines(nKind, any);
        ASSERT_GE(nCount, 0) << strWhat;
        if (nKind > 4)
            continue;
        // The index runs one past the count, so a figure that does not exist is asked for too;
        // with a count of 0 the loop still runs once, for n = 1. The sub-indices 1 to 3 are tried
        // whether or not the figure has that many.
        for (int n = 1; n <= nCount + 1; ++n)
            for (int nSub = 1; nSub <= 3; ++nSub) {
                // Without a buffer the call tells how many points there are, and a negative result
                // means there is nothing to fetch. The number sizes the buffer below.
                const int nPoints = dc.ExtractPaths(nKind, any, n, std::nullopt, nSub);
                // Going on from the last record gives what a walk from the start gives.
                CMetaFileDC fresh;
                // The same bytes were accepted by dc above, so loading them again has to succeed.
                // Unlike dc, this object has no earlier request to go on from.
                ASSERT_TRUE(fresh.SetBits(bytes));
                EXPECT_EQ(fresh.ExtractPaths(nKind, any, n, std::nullopt, nSub), nPoints) << strWhat;
                if (nPoints < 0)
                    continue;
                // The buffer has exactly the announced size, so a second pass that wrote more
                // points than the first one counted would run past its end, where a memory checker
                // can see it. A count of 0 gives an empty span.
                std::vector<CPointD> points(static_cast<size_t>(nPoints));
                EXPECT_GE(dc.ExtractPaths(nKind, any, n, std::span<CPointD>(points), nSub), 0) << strWhat;
            }
    }
    // Suppressing must rewrite records where they stand: the number of bytes may not change.
    dc.SuppressPens(any);
    EXPECT_EQ(dc.GetBits().size(), bytes.size()) << strWhat;
    // The copy is taken after the suppression, so it has to carry the altered records. The
    // criteria asked of it differ from those suppressed just in the first field, 0 in place of -1,
    // and must find no polyline left.
    const std::unique_ptr<CMetaFileDC> pClone = dc.Clone();
    ASSERT_TRUE(pClone) << strWhat;
    EXPECT_EQ(pClone->ExtractPolylines(1, {0, -1.0, 0.0, 0xFFFFFFFF, 0}), 0) << strWhat;
}

// A file that cannot be opened reads as an empty vector without any error, so the callers check
// the size before they draw positions from it.
std::vector<uint8_t> ReadFixture(const std::string& strName) {
    std::ifstream in(std::string(VOLTARI_TEST_DATA_DIR) + "/" + strName, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Text records with what the made picture leaves out: advances, their pairs, single bytes, several
// texts in one record.
std::vector<uint8_t> TextRecords() {
    // The texts ab and cd carry one advance for each character. The single character e has option
    // 0x2000 and two values, {1, 2}, which is the pair form.
    return CEmfBuilder()
        .Font(1, {.nHeight = 12, .nEscapement = 450, .bUnderline = 1, .face = u"DejaVu Sans"})
        .Select(1)
        .Record(22, {1 | 6 | 24})
        .ExtTextOut({.x = 3, .y = 30, .text = u"ab", .nOptions = 4, .dx = {5, 6}}, false)
        .PolyTextOut({{.x = 1, .y = 2, .text = u"cd", .dx = {3, 4}},
                      {.x = 5, .y = 6, .text = u"e", .nOptions = 0x2000, .dx = {1, 2}}})
        .Bytes();
}

// Pictures of a few records whose coordinates sit at the ends of the 32-bit range or just inside
// them, among mappings that scale, move and turn them further out: the figures, clips, blits,
// regions and texts of the player, each in its place in the record.
class CFarPictures {
public:
    // One generator serves all pictures of a run, so picture 17 comes out again only after the 17
    // before it have been made from the same seed. Adding or removing a draw anywhere changes what
    // follows it. The standard does not fix how uniform_int_distribution maps its numbers, so
    // another library may give other pictures.
    explicit CFarPictures(uint32_t nSeed) : m_random(nSeed) {}

    // Objects 1, 2 and 3 (pen, brush and font) are made and selected first, so that the random
    // records have something to draw with and can name brush 2.
    std::vector<uint8_t> Next() {
        CEmfBuilder picture;
        // About one picture in eight gets a far frame; the others keep the builder's own.
        if (Chance(8))
            picture.Frame(Far(), Far(), Far(), Far());
        // Mode 8 is taken outright half the time and can also come from the other draw, so its
        // share is 1/2 + 1/2 * 1/8 = 9/16.
        picture
            .Record(17, {Chance(2) ? 8u : 1u + Below(8)}) // a map mode, mostly the free one
            .Pen(1, static_cast<int32_t>(Below(3)), static_cast<int32_t>(Far()), 0xFF)
            .Select(1)
            .Record(39, {2, Below(3), 0xFF00, Below(6)})
            .Select(2)
            .Font(3, {.nHeight = static_cast<int32_t>(Chance(2) ? 12 : Far()),
                      .nEscapement = static_cast<int32_t>(Chance(2) ? 0 : Far()),
                      .bUnderline = static_cast<uint8_t>(Below(2)),
                      .bStrikeOut = static_cast<uint8_t>(Below(2)),
                      .face = u"DejaVu Sans"})
            .Select(3);
        // Two to seven random records follow. Their effects add up, since a mapping or clip set by
        // one applies to the figures after it.
        for (uint32_t k = 2 + Below(6); k > 0; --k)
            AddRecord(picture);
        return picture.Bytes();
    }

private:
    // The values next to half the range matter as much as the ends: 2 * (2^30 + 1) is 2^31 + 2, so
    // even a sum or difference of two of them leaves 32 bits. INT32_MIN has no positive
    // counterpart, which negation and absolute values run into. The small values keep some figures
    // near the 64 by 64 target.
    static constexpr int32_t kFarValues[] = {INT32_MIN, INT32_MIN + 1, -(1 << 30) - 1, -60,      0, 1,
                                             60,        (1 << 30) + 1, INT32_MAX - 1,  INT32_MAX};
    // Besides infinities and NaN, 3e38 is finite but overflows when doubled, 1e-38 is below the
    // smallest normal float, and 2147483648 is the first whole number past INT32_MAX.
    static constexpr float kFarScales[] = {std::numeric_limits<float>::infinity(),
                                           -std::numeric_limits<float>::infinity(),
                                           std::numeric_limits<float>::quiet_NaN(),
                                           3e38f,
                                           -3e38f,
                                           1e-38f,
                                           0.0f,
                                           1.0f,
                                           -1.0f,
                                           2147483648.0f};

    // The distribution includes both its ends, hence n - 1. The argument must be at least 1,
    // because 0 - 1 wraps to the largest unsigned value.
    uint32_t Below(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(m_random); }
    bool Chance(uint32_t nIn) { return Below(nIn) == 0; }
    // Record bodies are unsigned words, and the cast keeps the bits: -60 becomes 0xFFFFFFC4 and
    // turns back into -60 when cast to int32_t.
    uint32_t Far() { return static_cast<uint32_t>(kFarValues[Below(std::size(kFarValues))]); }
    // The word must hold the float's bit pattern, 0x3F800000 for 1.0f. A conversion by value would
    // give 1, and is undefined for infinities and NaN.
    uint32_t FarScale() { return std::bit_cast<uint32_t>(kFarScales[Below(std::size(kFarScales))]); }
    std::vector<uint32_t> Fars(size_t n) {
        std::vector<uint32_t> values(n);
        for (uint32_t& v : values)
            v = Far();
        return values;
    }
    // A word is 1.0 with a chance of 1/3 + 2/3 * 1/10 = 0.4. It is neither infinite nor NaN with a
    // chance of 0.8, so about a quarter of the transforms (0.8 to the sixth power) are finite
    // throughout and the figures behind them get further into the player.
    std::vector<uint32_t> Transform() {
        std::vector<uint32_t> values(6);
        for (uint32_t& v : values)
            v = Chance(3) ? std::bit_cast<uint32_t>(1.0f) : FarScale();
        return values;
    }
    static std::vector<uint32_t> Joined(std::vector<uint32_t> first, const std::vector<uint32_t>& second) {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    }
    // The edges are drawn independently, so a rectangle may be empty or have its left edge to the
    // right of its right one.
    std::vector<CDeviceRect> FarRects() {
        std::vector<CDeviceRect> rects(1 + Below(3));
        for (CDeviceRect& r : rects)
            r = {int32_t(Far()), int32_t(Far()), int32_t(Far()), int32_t(Far())};
        return rects;
    }
    CEmfBuilder::Points FarPoints(size_t n) {
        CEmfBuilder::Points points(n);
        for (auto& [x, y] : points)
            std::tie(x, y) = std::pair{int32_t(Far()), int32_t(Far())};
        return points;
    }

    // One of 18 kinds is drawn with equal chance: 0 to 16 have their own case and 17 falls to the
    // default. A new case needs a larger number in Below, or it takes the place of the default or
    // is not reached.
    void AddRecord(CEmfBuilder& picture) {
        switch (Below(18)) {
        case 0: { // window and viewport extents and origins; the walks take no zero extent
            const uint32_t nType = 9 + Below(4);
            std::vector<uint32_t> values = Fars(2);
            // The odd types 9 and 11 are the extents, where a 0 becomes 1. The origins, 10 and 12,
            // keep their zeros.
            if (nType % 2 == 1)
                std::replace(values.begin(), values.end(), 0u, 1u);
            picture.Record(nType, values);
            break;
        }
        case 1: // their scaling
            picture.Record(31 + Below(2), Fars(4));
            break;
        case 2:
            picture.Record(35, Transform());
            break;
        case 3:
            picture.Record(36, Joined(Transform(), {1 + Below(4)}));
            break;
        case 4: // ellipse, rectangle, rounded rectangle
            // Six words are what the rounded rectangle needs. The other two use four, so the last
            // two are surplus for them.
            picture.Record(42 + Below(3), Fars(6));
            break;
        case 5: // arc, chord, pie, arc to
            // Arc to gets one draw in four, and the remaining three quarters are shared by three
            // types, so the four are equally likely.
            picture.Record(Chance(4) ? 55 : 45 + Below(3), Fars(8));
            break;
        case 6: // exclude, intersect
            picture.Record(29 + Below(2), Fars(4));
            break;
        case 7: // move, line, pixel, brush origin, clip offset
            // The third word is the pixel's colour. The other records need just the point and get
            // it as surplus.
            picture.Record(std::array{27u, 54u, 15u, 13u, 26u}[Below(5)], Joined(Fars(2), {0xFF}));
            break;
        case 8: // bezier, polygon, polyline
            // Four points make one whole bezier: a start and three more.
            picture.Poly32(2 + Below(3), FarPoints(4));
            break;
        case 9:
            // Centre and radius are integers, while the start angle and the sweep are floats, so
            // those two come from the far scales.
            picture.Record(41, {Far(), Far(), Far(), FarScale(), FarScale()});
            break;
        case 10:
            // The bitmap is well formed and just the last rectangle is far. Two pixels of 24 bits
            // take 6 bytes, padded to 8, so two rows fill the four data words. A negative height
            // stores the rows from the top down.
            picture.StretchDib({2,
                                Chance(2) ? -2 : 2,
                                24,
                                0,
                                {},
                                {0xFF, 0xFF00, 0xFF0000, 0xFF},
                                {0, 0, 2, 2},
                                {int32_t(Far()), int32_t(Far()), int32_t(Far()), int32_t(Far())}});
            break;
        case 11: // a patterned blit without a source
            // After four words of bounds, four of target and the raster operation, the rest of the
            // record is zero, including the offsets and sizes of the bitmap. That is what makes it
            // a blit without a source.
            picture.Record(76, Joined(Joined({0, 0, 0, 0}, Fars(4)),
                                      Joined({std::array{0xF00021u, 0x42u, 0xFF0062u, 0x550009u}[Below(4)]},
                                             std::vector<uint32_t>(14, 0))));
            break;
        case 12:
            picture.Record(75, RegionBody({}, FarRects(), {1 + Below(5)}));
            break;
        case 13: // fill, frame, invert, paint
            // The fill comes each time, followed by one of the other three. The word 2 names the
            // brush made in Next; the two far words are the frame's width and height, which
            // inverting and painting have no use for.
            picture.Record(71, RegionBody({0, 0, 0, 0}, FarRects(), {2}));
            picture.Record(72 + Below(3), RegionBody({0, 0, 0, 0}, FarRects(), {2, Far(), Far()}));
            break;
        case 14:
            // The text is four UTF-16 units, as the middle character takes a surrogate pair, so
            // eight advances are enough even at two for each unit. The three option bits are drawn
            // independently of one another.
            picture.ExtTextOut({.x = int32_t(Far()),
                                .y = int32_t(Far()),
                                .text = u"a\U0001D49Cb",
                                .nOptions = Below(2) * 4 | Below(2) * 2 | Below(2) * 0x2000,
                                .clip = {int32_t(Far()), int32_t(Far()), int32_t(Far()), int32_t(Far())},
                                .dx = {int32_t(Far()), int32_t(Far()), int32_t(Far()), int32_t(Far()),
                                       int32_t(Far()), int32_t(Far()), int32_t(Far()), int32_t(Far())}},
                               Chance(2), 1 + Below(2));
            break;
        case 15: // a path filled, stroked, widened or made the clip
            // The path is ended before it is used, and the clip record comes last whatever was
            // done in between. So it is tried on a path just flattened or widened as well as after
            // one was filled or stroked.
            picture.Record(59, {}).Record(43, Fars(4)).Poly32(2, FarPoints(4)).Record(60, {});
            picture.Record(std::array{62u, 63u, 64u, 65u, 66u}[Below(5)], {});
            picture.Record(67, {1 + Below(5)});
            break;
        case 16:
            picture.Record(13, Fars(2));
            break;
        default: // saved and restored states
            // Saves and restores are not balanced: a restore may find nothing saved, and saves may
            // stay open at the end of the picture. The word -1 asks for the latest saved state.
            picture.Record(Chance(2) ? 33 : 34, {static_cast<uint32_t>(-1)});
            break;
        }
    }

    std::mt19937 m_random;
};

} // namespace

TEST(MetaFileFuzz, FarCoordinatesPlay) {
    CFarPictures pictures(6631);
    for (int i = 0; i < 3000; ++i)
        Exercise(pictures.Next(), "far picture " + std::to_string(i));
}

TEST(MetaFileFuzz, TruncatedAndMutatedPictures) {
    std::ifstream in(std::string(VOLTARI_TEST_DATA_DIR) + "/cut.emf", std::ios::binary);
    const std::vector<uint8_t> cut{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The exact size pins the fixture as well as finding it. Positions are drawn from the size, so
    // another length would change the damage done here and to the sources after it.
    ASSERT_EQ(cut.size(), 348u);
    // The picture is consistent before it is damaged: the parts of 2 and 3 points add up to the 5
    // given. Pen 1 is deleted while it is still selected.
    const std::vector<uint8_t> polys =
        CEmfBuilder()
            .Pen(1, 0, 1, 0)
            .Select(1)
            .Pair(27, 5, 5)
            .Pair(54, 9, 9)
            .Poly16(89, {{1, 2}, {3, 4}})
            .Poly32(3, {{0, 0}, {1, 1}, {2, 0}})
            .PolyPoly16(91, {2, 3}, 5, CEmfBuilder::Points(5, {7, 7}))
            .Record(46, {0, 0, 40, 30, 40, 15, 20, 0})
            .Record(47, {0, 0, 40, 30, 0, 15, 20, 30})
            .Record(44, {0, 0, 40, 30, 8, 6})
            .StretchDib({2, -2, 4, 0, {0xFF, 0xFF00}, {0x10, 0x01}, {0, 0, 2, 2}, {1, 1, 4, 4}})
            .Delete(1)
            .Bytes();
    const std::vector<uint8_t> texts = ReadFixture("text.emf");
    ASSERT_FALSE(texts.empty());
    const std::vector<uint8_t> textRecords = TextRecords();
    const std::vector<uint8_t> pathClip = ReadFixture("pathclip.emf");
    ASSERT_FALSE(pathClip.empty());
    // Two rectangles that touch at y = 20 and together form an L, so the region is not just its
    // bounding box.
    const std::vector<CDeviceRect> ell{{10, 10, 50, 20}, {10, 20, 20, 60}};
    // Points are packed with x in the low half, so 50 | 10 << 16 is (50, 10). The last word of
    // record 92 holds four point types, low byte first: 6, 2, 2, 3, a move, two lines and a
    // closing line. 0x42B40000 is the float 90.0, the sweep of the arc.
    const std::vector<uint8_t> regionsAndArcs = CEmfBuilder()
                                                    .Record(39, {1, 0, 0xFF, 0})
                                                    .Record(75, RegionBody({}, ell, {3}))
                                                    .Record(26, {4, -2u})
                                                    .Record(71, RegionBody({0, 0, 0, 0}, ell, {1}))
                                                    .Record(72, RegionBody({0, 0, 0, 0}, ell, {1, 2, 3}))
                                                    .Record(73, RegionBody({0, 0, 0, 0}, ell))
                                                    .Record(57, {2})
                                                    .Record(55, {0, 0, 100, 100, 100, 50, 50, 0})
                                                    .Record(41, {100, 100, 50, 0, 0x42B40000})
                                                    .Record(59, {})
                                                    .Record(92, {0, 0, 0, 0, 4, 10 | 10 << 16, 50 | 10 << 16,
                                                                 50 | 50 << 16, 60 | 60 << 16, 0x03020206})
                                                    .Record(61, {})
                                                    .Record(60, {})
                                                    .Record(66, {})
                                                    .Record(67, {3})
                                                    .Bytes();
    // The generator runs on through the sources in the order of the list below, so a source added
    // in front changes the damage done to those behind it.
    std::mt19937 random(1219);
    const std::vector<uint8_t> brushes = ReadFixture("brushes.emf");
    ASSERT_FALSE(brushes.empty());
    // Hatched, mono and colour pattern brushes (a 2 x 2 1-bit and a 1 x 1 24-bit bitmap), the brush
    // origin, the background and a user-style pen.
    const std::vector<uint8_t> patterns =
        CEmfBuilder()
            .Record(39, {1, 2, 0xFF, 4})
            .Record(93,
                    {2, 0, 32, 48, 80, 8, 40, 2, 2, 1 | 1 << 16, 0, 0, 0, 0, 2, 0, 0, 0xFFFFFF, 0x80, 0x40})
            .Record(94, {3, 0, 32, 40, 72, 4, 40, 1, 1, 1 | 24 << 16, 0, 0, 0, 0, 0, 0, 0xFF})
            .Record(95, {4, 0, 0, 0, 0, 0x12207, 3, 0, 0xFF, 0, 2, 4, 2})
            .Record(13, {3, 5})
            .Record(18, {2})
            .Record(25, {0xFF00})
            .Record(58, {0x40800000})
            .Select(1)
            .Select(4)
            .Record(43, {0, 0, 20, 20})
            .Select(2)
            .Record(43, {0, 0, 20, 20})
            .Select(3)
            .Delete(3)
            .Record(43, {0, 0, 20, 20})
            .Bytes();
    for (const std::vector<uint8_t>& original :
         {cut, polys, texts, textRecords, pathClip, regionsAndArcs, brushes, patterns}) {
        // Positions cover the header too, so some of these pictures are refused by SetBits. The
        // source must not be empty, or size() - 1 would wrap.
        std::uniform_int_distribution<size_t> position(0, original.size() - 1);
        std::uniform_int_distribution<int> byte(0, 255);
        for (int i = 0; i < 400; ++i) {
            std::vector<uint8_t> mutated = original;
            for (int k = 0; k <= i % 3; ++k)
                mutated[position(random)] = static_cast<uint8_t>(byte(random));
            // Keep the header's length right now and then, so that the walks see the damage.
            if (i % 2 == 0 && mutated.size() >= 52)
                for (int b = 0; b < 4; ++b)
                    mutated[48 + b] = static_cast<uint8_t>(mutated.size() >> (8 * b));
            Exercise(mutated, "mutation " + std::to_string(i));
        }
        // The cuts start with no bytes at all. As 7 is not a multiple of 4, four cuts in a row end
        // at four different offsets within a word, not just at its borders.
        for (size_t n = 0; n < original.size(); n += 7) {
            std::vector<uint8_t> cutShort(original.begin(), original.begin() + static_cast<long>(n));
            // Bytes 48 to 51 hold the length, low byte first: a cut at 343 (0x157) writes 57 01 00
            // 00 in hex. With the length agreeing, the cut is not refused for that field alone.
            // Below 52 bytes the field is not there in full and is left as it is.
            if (n >= 52)
                for (int b = 0; b < 4; ++b)
                    cutShort[48 + b] = static_cast<uint8_t>(n >> (8 * b));
            Exercise(cutShort, "cut at " + std::to_string(n));
        }
    }
}

TEST(MetaFileFuzz, TruncatedAndMutatedWindowsMetafiles) {
    std::mt19937 random(2026);
    for (const char* pszName : {"placeable.wmf", "plain.wmf", "text.wmf", "cut.wmf"}) {
        std::ifstream in(std::string(VOLTARI_TEST_DATA_DIR) + "/" + pszName, std::ios::binary);
        const std::string original{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ASSERT_FALSE(original.empty()) << pszName;
        std::uniform_int_distribution<size_t> position(0, original.size() - 1);
        std::uniform_int_distribution<int> byte(0, 255);
        for (int i = 0; i < 600; ++i) {
            // Every fifth file is cut at a random length first, possibly to nothing. The positions
            // are drawn for the full length, so they are reduced to what is left, and the check
            // for empty keeps that from dividing by zero.
            std::string mutated = i % 5 == 0 ? original.substr(0, position(random)) : original;
            for (int k = 0; k <= i % 3 && !mutated.empty(); ++k)
                mutated[position(random) % mutated.size()] = static_cast<char>(byte(random));
            // The converter may refuse a damaged file. What it does convert has to stand up to the
            // same operations as any other picture.
            if (const std::optional<CConvertedWmf> converted = ConvertWmfToEmf(mutated))
                Exercise(converted->emf, std::string(pszName) + " mutation " + std::to_string(i));
        }
    }
}

TEST(MetaFileFuzz, MutatedPeerPicturesPlay) {
    std::ifstream in(std::string(VOLTARI_TEST_DATA_DIR) + "/peers/inkscape.emf", std::ios::binary);
    const std::vector<uint8_t> original{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(original.empty());
    std::mt19937 random(4711);
    // Damage starts at byte 88, so the header's fields before it stay whole. That is why SetBits
    // must accept every one of these pictures: taking the bytes may not depend on the state of the
    // records.
    std::uniform_int_distribution<size_t> position(88, original.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 300; ++i) {
        std::vector<uint8_t> mutated = original;
        for (int k = 0; k <= i % 4; ++k)
            mutated[position(random)] = static_cast<uint8_t>(byte(random));
        CMetaFileDC dc;
        ASSERT_TRUE(dc.SetBits(mutated));
        PlayChecked(dc, "mutation " + std::to_string(i));
    }
}

// Mutations aimed at the first bytes of every record: the fields, the bitmap headers, the first rows
// and characters.
TEST(MetaFileFuzz, MutatedRecordFieldsPlay) {
    std::mt19937 random(1812);
    std::vector<std::pair<std::string, std::vector<uint8_t>>> fixtures{{"text records", TextRecords()}};
    for (const char* pszName :
         {"figures.emf", "dibs.emf", "dibs_coded.emf", "text.emf", "pathclip.emf", "brushes.emf"})
        fixtures.emplace_back(pszName, ReadFixture(pszName));
    for (const auto& [strName, original] : fixtures) {
        // A missing fixture comes back empty from ReadFixture and stops the test here.
        ASSERT_GT(original.size(), 88u) << strName;
        std::vector<size_t> targets;
        // The walk goes from record to record by the size in bytes 4 to 7 of each, low byte first
        // and counting the whole record. The fixtures' sizes must stay within the file, as the
        // offsets gathered here are later used as indices.
        for (size_t at = 88; at + 8 <= original.size();) {
            const size_t nSize = size_t(original[at + 4]) | size_t(original[at + 5]) << 8 |
                                 size_t(original[at + 6]) << 16 | size_t(original[at + 7]) << 24;
            // At most 200 bytes of a record are targets, so a long bitmap does not draw nearly all
            // the hits. Type and size are among them: in a record of 20 bytes they take 8 of the
            // 20.
            for (size_t k = 0; k < std::min<size_t>(nSize, 200); ++k)
                targets.push_back(at + k);
            // Stepping at least 8 bytes keeps a size of 0 from holding the walk in place for good.
            at += std::max<size_t>(nSize, 8);
        }
        std::uniform_int_distribution<size_t> position(0, targets.size() - 1);
        std::uniform_int_distribution<int> byte(0, 255);
        for (int i = 0; i < 300; ++i) {
            std::vector<uint8_t> mutated = original;
            for (int k = 0; k <= i % 3; ++k)
                mutated[targets[position(random)]] = static_cast<uint8_t>(byte(random));
            CMetaFileDC dc;
            ASSERT_TRUE(dc.SetBits(mutated));
            PlayChecked(dc, strName + " mutation " + std::to_string(i));
        }
    }
}

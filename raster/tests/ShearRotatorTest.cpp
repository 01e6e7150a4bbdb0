/*
 * These tests pin the result codes of a shear rotator, the whole-pixel rounding of its angle
 * helpers and its rules for taking rows. A rotator is set up once with an angle and parameters,
 * then fed chunks of rows through Rotate(), and after each call ReadyRows() tells how many output
 * rows came out. Stride() sizes the buffers and is read after Setup().
 */
#include "raster/ShearRotator.h"

#include "raster/AngleOfVector.h"
#include "raster/ShearAngles.h"
#include "raster/tests/ImagePixels.h"
#include "raster/tests/RotatorKinds.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

TEST(ShearRotator, SetUpResults) {
    const std::vector<uint8_t> palette = GreyRamp(false);
    struct Case {
        RotatorKind kind;
        int32_t width;
        int32_t height;
        double angle;
        bool bSmooth;
        bool bPalette;
        int nExpected;
    };
    // At 100 pixels the grey cases bracket the accepted angles: 7 gives 0 but 8 gives 2, while
    // 0.28 and -0.85 give 1, being angles whose shear over 100 pixels rounds to no offset.
    const std::vector<Case> cases = {
        {kindGrey, 100, 80, 7, false, false, 0},      {kindGrey, 100, 80, 8, false, false, 2},
        {kindGrey, 100, 80, -0.85, false, false, 1},  {kindGrey, 100, 80, 0.28, false, false, 1},
        {kindGrey, 100, 80, 7, true, false, 0},       {kindColour, 100, 80, -8, true, false, 2},
        {kindMono, 100, 80, 7, false, false, 0},      {kindMono, 100, 80, 7, true, false, 9},
        {kindPalette, 100, 80, 7, true, false, 3},    {kindPalette, 100, 80, 7, true, true, 0},
        {kindPalette, 100, 80, 0.28, true, false, 1}, {kindGrey, 100, 10000, 7, false, false, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.width << "x" << c.height << " at " << c.angle
                                        << (c.bSmooth ? " smooth" : ""));
        RotationParams params;
        params.width = c.width;
        params.height = c.height;
        params.smooth = c.bSmooth;
        if (c.bPalette) {
            params.palette = palette.data();
            params.paletteCount = 256;
        }
        auto pRotator = NewRotator(c.kind);
        EXPECT_EQ(pRotator->Setup(c.angle, params), c.nExpected);
        if (c.nExpected) {
            // The 4 extra bytes keep the pointer non-null even if the stride is 0, so a refusal
            // can't be put down to a null buffer.
            std::vector<uint8_t> rows(size_t(pRotator->Stride()) * 4 + 4);
            EXPECT_EQ(pRotator->Rotate(rows.data(), 1), CShearRotator::resultChunkRefused);
            EXPECT_EQ(pRotator->ReadyRows(), 0);
        }
    }
}

TEST(ShearRotator, AngleFunctions) {
    EXPECT_EQ(ShearOffset(7, 100), 12);
    EXPECT_EQ(ShearOffset(8, 100), 14);
    EXPECT_EQ(ShearOffset(-7, 100), -11); // the half added before the fraction drops towards zero
    // The half makes the zero range lopsided: tan(-0.859°) * 100 is about -1.499, plus 0.5 is
    // -0.999, cut to 0, whereas on the positive side 0.286 is already close to the limit.
    for (double a : {-0.859, -0.85, 0.0, 0.28, 0.286})
        EXPECT_EQ(ShearOffset(a, 100), 0) << a;
    EXPECT_NEAR(ArctanCosSeries(100, 12), 1 - std::cos(std::atan(0.12)), 1e-5);
    EXPECT_NEAR(AngleOfVector(100, 10), 5.71, 0.005);
    EXPECT_NEAR(AngleOfVector(10, 100), -5.71, 0.005);
}

TEST(ShearRotator, RefusesChunksItWasNotPromised) {
    for (bool bSmooth : {false, true}) {
        SCOPED_TRACE(bSmooth);
        RotationParams params;
        params.width = 100;
        params.height = 6;
        params.rowsPerChunk = 4;
        params.smooth = bSmooth;
        auto pRotator = NewRotator(kindGrey);
        ASSERT_EQ(pRotator->Setup(5, params), CShearRotator::resultDone);
        // Room for five rows, so the 5-row call below has a full buffer and is refused for its
        // count alone.
        std::vector<uint8_t> rows(size_t(pRotator->Stride()) * 5, 0);
        EXPECT_EQ(pRotator->Rotate(nullptr, 1), CShearRotator::resultChunkRefused);
        EXPECT_EQ(pRotator->Rotate(rows.data(), 0), CShearRotator::resultChunkRefused);
        EXPECT_EQ(pRotator->Rotate(rows.data(), 5), CShearRotator::resultChunkRefused); // past the chunk size
        EXPECT_EQ(pRotator->Rotate(rows.data(), 4), CShearRotator::resultDone);
        // Kept now because the refused call that follows resets ReadyRows() to 0.
        const int32_t nFirst = pRotator->ReadyRows();
        EXPECT_EQ(pRotator->Rotate(rows.data(), 3), CShearRotator::resultChunkRefused); // past the height
        EXPECT_EQ(pRotator->ReadyRows(), 0);
        // The refused 3 rows were not counted: input still stands at row 4, so the last 2 of 6
        // fit.
        EXPECT_EQ(pRotator->Rotate(rows.data(), 2), CShearRotator::resultDone);
        EXPECT_EQ(nFirst + pRotator->ReadyRows(), 6);
    }
}

/*
 * Computes the 8 x 8 transforms in integers, each as two passes of a one-dimensional one with a
 * 64-bit workspace between them. The inverse goes by columns, then rows, with InverseSums forming
 * the even and odd halves and InverseOutputs joining them; the forward goes by rows, then columns,
 * through ForwardPass. Both first passes leave two fraction bits in the workspace, which the
 * second takes out, so a change of scale in one pass has to be matched in the other and in the
 * shortcuts for zero coefficients.
 */
#include "filters/jpeg/JpegDct.h"

#include <algorithm>

namespace {

// Fraction bits of the constants below: 0.541196100 * 8192 = 4433.48, stored as 4433.
constexpr int kConstBits = 13;
// Fraction bits kept between the passes, so that rounding after the first costs less accuracy.
constexpr int kPass1Bits = 2;

constexpr int64_t kFix_0_298631336 = 2446;
constexpr int64_t kFix_0_390180644 = 3196;
constexpr int64_t kFix_0_541196100 = 4433;
constexpr int64_t kFix_0_765366865 = 6270;
constexpr int64_t kFix_0_899976223 = 7373;
constexpr int64_t kFix_1_175875602 = 9633;
constexpr int64_t kFix_1_501321110 = 12299;
constexpr int64_t kFix_1_847759065 = 15137;
constexpr int64_t kFix_1_961570560 = 16069;
constexpr int64_t kFix_2_053119869 = 16819;
constexpr int64_t kFix_2_562915447 = 20995;
constexpr int64_t kFix_3_072711026 = 25172;

constexpr int64_t Descale(int64_t nValue, int nBits) {
    // Adding half the divisor rounds to the nearest, ties upward: Descale(20, 5) is (20 + 16) >> 5
    // = 1 and Descale(-16, 5) is 0. nBits has to be at least 1.
    return (nValue + (int64_t{1} << (nBits - 1))) >> nBits;
}

// The even and odd halves of one inverse 8-point transform of in[0..7].
struct IdctSums {
    int64_t even[4]; // tmp10, tmp11, tmp12, tmp13
    int64_t odd[4];  // tmp0, tmp1, tmp2, tmp3
};

inline IdctSums InverseSums(const int64_t* in) {
    IdctSums s{};
    int64_t z2 = in[2];
    int64_t z3 = in[6];
    // The shared product lets the rotation of in[2] and in[6] do with three multiplications
    // instead of four.
    int64_t z1 = (z2 + z3) * kFix_0_541196100;
    const int64_t tmp2 = z1 - z3 * kFix_1_847759065;
    const int64_t tmp3 = z1 + z2 * kFix_0_765366865;
    // Brought to the scale of the products with 13-bit constants. It is multiplied because a left
    // shift of a negative value is undefined before C++20.
    const int64_t tmp0 = (in[0] + in[4]) * (int64_t{1} << kConstBits);
    const int64_t tmp1 = (in[0] - in[4]) * (int64_t{1} << kConstBits);
    s.even[0] = tmp0 + tmp3;
    s.even[3] = tmp0 - tmp3;
    s.even[1] = tmp1 + tmp2;
    s.even[2] = tmp1 - tmp2;

    int64_t o0 = in[7];
    int64_t o1 = in[5];
    int64_t o2 = in[3];
    int64_t o3 = in[1];
    z1 = o0 + o3;
    z2 = o1 + o2;
    z3 = o0 + o2;
    int64_t z4 = o1 + o3;
    // Shared by z3 and z4 below, again to save a multiplication.
    const int64_t z5 = (z3 + z4) * kFix_1_175875602;
    o0 *= kFix_0_298631336;
    o1 *= kFix_2_053119869;
    o2 *= kFix_3_072711026;
    o3 *= kFix_1_501321110;
    z1 *= -kFix_0_899976223;
    z2 *= -kFix_2_562915447;
    z3 = z3 * -kFix_1_961570560 + z5;
    z4 = z4 * -kFix_0_390180644 + z5;
    s.odd[0] = o0 + z1 + z3;
    s.odd[1] = o1 + z2 + z4;
    s.odd[2] = o2 + z2 + z3;
    s.odd[3] = o3 + z1 + z4;
    return s;
}

// Outputs 0-7 of an inverse transform, before descaling.
inline void InverseOutputs(const IdctSums& s, int64_t* out) {
    // Outputs k and 7 - k come from the same two sums; only the sign of the odd one differs.
    out[0] = s.even[0] + s.odd[3];
    out[7] = s.even[0] - s.odd[3];
    out[1] = s.even[1] + s.odd[2];
    out[6] = s.even[1] - s.odd[2];
    out[2] = s.even[2] + s.odd[1];
    out[5] = s.even[2] - s.odd[1];
    out[3] = s.even[3] + s.odd[0];
    out[4] = s.even[3] - s.odd[0];
}

uint8_t Sample(int64_t nValue) {
    // Undoes the level shift first, then clamps, since quantised coefficients can lead outside the
    // sample range.
    return static_cast<uint8_t>(std::clamp<int64_t>(nValue + 128, 0, 255));
}

} // namespace

uint8_t InverseDcOnly(int16_t nDc, uint16_t nQuantisation) {
    // Takes the same steps as the two shortcuts in InverseDct, so both give the same sample. A DC
    // of 16 with step 10 is 160, times 4 is 640, descaled by 5 is 20, and the sample is 148.
    return Sample(Descale(int64_t{nDc} * nQuantisation * (int64_t{1} << kPass1Bits), kPass1Bits + 3));
}

void InverseDct(const int16_t* pCoefficients, const uint16_t* pQuantisation, uint8_t* pOut, size_t nStride) {
    int64_t workspace[64];
    for (int nColumn = 0; nColumn < 8; ++nColumn) {
        int64_t in[8];
        bool bAcZero = true;
        for (int i = 0; i < 8; ++i) {
            // A 16-bit coefficient times a 16-bit step can already fill 32 bits before the
            // constants multiply it, hence the 64-bit values.
            in[i] = int64_t{pCoefficients[i * 8 + nColumn]} * pQuantisation[i * 8 + nColumn];
            bAcZero = bAcZero && (i == 0 || in[i] == 0);
        }
        // With in[0] alone the column is constant. The full way would give in[0] * 8192 descaled
        // by 11, which is the same in[0] * 4, so this only saves time.
        if (bAcZero) {
            for (int i = 0; i < 8; ++i) {
                workspace[i * 8 + nColumn] = in[0] * (int64_t{1} << kPass1Bits);
            }
            continue;
        }
        int64_t out[8];
        InverseOutputs(InverseSums(in), out);
        for (int i = 0; i < 8; ++i) {
            // Shifting by 11 rather than 13 is what keeps the two fraction bits.
            workspace[i * 8 + nColumn] = Descale(out[i], kConstBits - kPass1Bits);
        }
    }
    for (int nRow = 0; nRow < 8; ++nRow) {
        const int64_t* in = workspace + nRow * 8;
        uint8_t* pRow = pOut + nRow * nStride;
        // The same shortcut for a row: the 5 bits are the two fraction bits and the factor of 8
        // that two passes bring in.
        if (in[1] == 0 && in[2] == 0 && in[3] == 0 && in[4] == 0 && in[5] == 0 && in[6] == 0 && in[7] == 0) {
            std::fill(pRow, pRow + 8, Sample(Descale(in[0], kPass1Bits + 3)));
            continue;
        }
        int64_t out[8];
        InverseOutputs(InverseSums(in), out);
        for (int i = 0; i < 8; ++i) {
            // 18 bits in all: 13 from the constants, 2 from the first pass and 3 for the factor of
            // 8.
            pRow[i] = Sample(Descale(out[i], kConstBits + kPass1Bits + 3));
        }
    }
}

namespace {

// One forward 8-point transform of in[0..7] into out[0..7]: the first pass (rows) keeps two fraction
// bits, the second (columns) leaves the coefficients scaled by 8.
void ForwardPass(const int64_t* in, int64_t* out, bool bFirstPass) {
    const int64_t tmp0 = in[0] + in[7];
    int64_t tmp7 = in[0] - in[7];
    const int64_t tmp1 = in[1] + in[6];
    int64_t tmp6 = in[1] - in[6];
    const int64_t tmp2 = in[2] + in[5];
    int64_t tmp5 = in[2] - in[5];
    const int64_t tmp3 = in[3] + in[4];
    int64_t tmp4 = in[3] - in[4];
    const int64_t tmp10 = tmp0 + tmp3;
    const int64_t tmp13 = tmp0 - tmp3;
    const int64_t tmp11 = tmp1 + tmp2;
    const int64_t tmp12 = tmp1 - tmp2;
    // The first pass drops 11 bits to keep two; the second drops 15, the constants' 13 and those
    // two.
    const int nBits = bFirstPass ? kConstBits - kPass1Bits : kConstBits + kPass1Bits;
    if (bFirstPass) {
        // These sums hold no constant, so only the two fraction bits have to be put in here and
        // taken out in the second pass.
        out[0] = (tmp10 + tmp11) * (int64_t{1} << kPass1Bits);
        out[4] = (tmp10 - tmp11) * (int64_t{1} << kPass1Bits);
    } else {
        out[0] = Descale(tmp10 + tmp11, kPass1Bits);
        out[4] = Descale(tmp10 - tmp11, kPass1Bits);
    }
    int64_t z1 = (tmp12 + tmp13) * kFix_0_541196100;
    out[2] = Descale(z1 + tmp13 * kFix_0_765366865, nBits);
    out[6] = Descale(z1 - tmp12 * kFix_1_847759065, nBits);

    z1 = tmp4 + tmp7;
    int64_t z2 = tmp5 + tmp6;
    int64_t z3 = tmp4 + tmp6;
    int64_t z4 = tmp5 + tmp7;
    const int64_t z5 = (z3 + z4) * kFix_1_175875602;
    tmp4 *= kFix_0_298631336;
    tmp5 *= kFix_2_053119869;
    tmp6 *= kFix_3_072711026;
    tmp7 *= kFix_1_501321110;
    z1 *= -kFix_0_899976223;
    z2 *= -kFix_2_562915447;
    z3 = z3 * -kFix_1_961570560 + z5;
    z4 = z4 * -kFix_0_390180644 + z5;
    out[7] = Descale(tmp4 + z1 + z3, nBits);
    out[5] = Descale(tmp5 + z2 + z4, nBits);
    out[3] = Descale(tmp6 + z2 + z3, nBits);
    out[1] = Descale(tmp7 + z1 + z4, nBits);
}

} // namespace

// For 64 samples of 10 each row starts with 80 * 4 = 320. The first column adds eight of these to
// 2560, descaled by 2 to 640, which is 8 times the true DC of 80. The quantiser has to allow for
// that factor.
void ForwardDct(const int32_t* pSamples, int32_t* pCoefficients) {
    int64_t workspace[64];
    for (int nRow = 0; nRow < 8; ++nRow) {
        int64_t in[8];
        for (int i = 0; i < 8; ++i) {
            in[i] = pSamples[nRow * 8 + i];
        }
        ForwardPass(in, workspace + nRow * 8, true);
    }
    for (int nColumn = 0; nColumn < 8; ++nColumn) {
        int64_t in[8];
        int64_t out[8];
        for (int i = 0; i < 8; ++i) {
            in[i] = workspace[i * 8 + nColumn];
        }
        ForwardPass(in, out, false);
        for (int i = 0; i < 8; ++i) {
            pCoefficients[i * 8 + nColumn] = static_cast<int32_t>(out[i]);
        }
    }
}

// The texts of a picture: its fonts, and the text records written with the alignment in force and
// each character where the record's advances put it.

#include "exchange/metafile/EmfPlayer.h"
#include "exchange/metafile/EmfRecordTypes.h"
#include "exchange/metafile/EmfRounding.h"
#include "exchange/metafile/Utf16Text.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

// Text alignment: the horizontal bits, the vertical bits and the current position.
enum : uint32_t { taUpdateCp = 1, taRight = 2, taCenter = 6, taHorizontal = 6 };
enum : uint32_t { taBottom = 8, taBaseline = 24, taVertical = 24 };
enum : uint32_t { etoOpaque = 0x2, etoClipped = 0x4, etoGlyphIndex = 0x10, etoPdy = 0x2000 };
constexpr uint32_t kGmAdvanced = 2;
constexpr size_t kExtTextOutSize = 76;
constexpr size_t kPolyTextOutHead = 40;
constexpr size_t kTextEntrySize = 40;
constexpr uint16_t kFaceUnits = 32;
constexpr int32_t kRegularWeight = 400;

// The reflection about the point that undoes the page's flips, so that the text stands upright.
CWorldTransform Reflection(CDevicePoint pt, double fx, double fy) {
    return {fx, 0.0, 0.0, fy, pt.x * (1.0 - fx), pt.y * (1.0 - fy)};
}

} // namespace

CDcFont CEmfPlayer::ReadFont(size_t nAt) const {
    CDcFont font;
    font.m_nHeight = m_bytes.I32(nAt);
    const int32_t nWidth = m_bytes.I32(nAt + 4);
    font.m_nWidth = nWidth == INT32_MIN ? 0 : std::abs(nWidth);
    font.m_nEscapement = m_bytes.I32(nAt + 8);
    // The orientation is kept as the characters' turn beyond the escapement.
    font.m_nCharTurn = static_cast<int32_t>((int64_t{m_bytes.I32(nAt + 12)} - font.m_nEscapement) % 3600);
    font.m_nWeight = m_bytes.I32(nAt + 16) == 0 ? kRegularWeight : m_bytes.I32(nAt + 16);
    font.m_bItalic = m_bytes.U8(nAt + 20) != 0;
    font.m_bUnderline = m_bytes.U8(nAt + 21) != 0;
    font.m_bStrikeOut = m_bytes.U8(nAt + 22) != 0;
    font.m_nCharSet = m_bytes.U8(nAt + 23);
    font.m_nPitchAndFamily = m_bytes.U8(nAt + 27);
    font.m_strFaceName = Utf16ToUtf8(m_bytes, nAt + 28, kFaceUnits);
    return font;
}

bool CEmfPlayer::PlayText(uint32_t nType, size_t nOffset, uint32_t nSize) {
    const bool bWide = nType == emrExtTextOutW || nType == emrPolyTextOutW;
    switch (nType) {
    case emrExtTextOutA:
    case emrExtTextOutW:
        if (nSize >= kExtTextOutSize)
            PlayTextEntry(nOffset, nSize, nOffset + 36, bWide);
        return true;
    case emrPolyTextOutA:
    case emrPolyTextOutW: {
        if (nSize < kPolyTextOutHead)
            return true;
        const uint32_t nStrings = m_bytes.U32(nOffset + 36);
        if (nStrings > (nSize - kPolyTextOutHead) / kTextEntrySize)
            return true;
        for (uint32_t k = 0; k < nStrings; ++k)
            PlayTextEntry(nOffset, nSize, nOffset + kPolyTextOutHead + k * kTextEntrySize, bWide);
        return true;
    }
    default:
        return false;
    }
}

void CEmfPlayer::PlayTextEntry(size_t nOffset, uint32_t nSize, size_t nAt, bool bWide) {
    const CDevicePoint ptReference{m_bytes.I32(nAt), m_bytes.I32(nAt + 4)};
    const uint32_t nChars = m_bytes.U32(nAt + 8);
    const uint32_t nStringAt = m_bytes.U32(nAt + 12);
    const uint32_t nOptions = m_bytes.U32(nAt + 16);
    const CDeviceRect clip = ReadRect(nAt + 20);
    const uint32_t nDxAt = m_bytes.U32(nAt + 36);
    // The rectangle takes the background colour before the text, even when there is none.
    if (nOptions & etoOpaque)
        PaintRect(clip, m_dc.GetBkColor());
    // Glyph indices name no characters that another font could write.
    if (nOptions & etoGlyphIndex)
        return;
    const uint64_t nBytes = uint64_t{nChars} * (bWide ? 2 : 1);
    if (nStringAt > nSize || nBytes > nSize - nStringAt)
        return;
    const size_t nDxStep = (nOptions & etoPdy) ? 8 : 4;
    if (nDxAt != 0 && (nDxAt > nSize || uint64_t{nChars} * nDxStep > nSize - nDxAt))
        return;
    const CRecordText text =
        bWide ? DecodeUtf16(m_bytes, nOffset + nStringAt, nChars)
              : DecodeCharSet(m_bytes, nOffset + nStringAt, nChars, m_dc.GetFont().m_nCharSet);
    if (text.utf8.empty())
        return;
    // Each character moves the next by the values of its units; without them, by the font's own.
    std::vector<CTextAdvance> advances;
    if (nDxAt != 0) {
        size_t nDx = nOffset + nDxAt;
        for (const uint32_t nUnits : text.unitsPerChar) {
            int64_t nAlong = 0;
            int64_t nUp = 0;
            for (uint32_t u = 0; u < nUnits; ++u, nDx += nDxStep) {
                nAlong += m_bytes.I32(nDx);
                nUp += nDxStep == 8 ? m_bytes.I32(nDx + 4) : 0;
            }
            advances.push_back({Rounded(double(nAlong)), Rounded(double(nUp))});
        }
    } else {
        for (const int32_t nAdvance : m_dc.GetCharAdvances(text.utf8))
            advances.push_back({nAdvance, 0});
    }
    // The record's scale fields are left alone, as the compatible graphics mode does, and so is
    // the characters' own turn: there the characters turn with the escapement.
    const uint32_t nGraphicsMode = m_bytes.U32(nOffset + 24);
    const CDcFont font = m_dc.GetFont();
    const bool bUnturn = nGraphicsMode != kGmAdvanced && font.m_nCharTurn != 0;
    if (bUnturn) {
        CDcFont upright = font;
        upright.m_nCharTurn = 0;
        m_dc.SetFont(upright);
    }
    WriteText(ptReference, text.utf8, advances, (nOptions & etoClipped) ? &clip : nullptr);
    if (bUnturn)
        m_dc.SetFont(font);
}

void CEmfPlayer::WriteText(CDevicePoint ptReference, const std::string& text,
                           const std::vector<CTextAdvance>& advances, const CDeviceRect* pClip) {
    const uint32_t nAlign = m_state.nTextAlign;
    const CDevicePoint pt = (nAlign & taUpdateCp) ? m_dc.GetCurrentPosition() : ptReference;
    double dTotalAlong = 0.0;
    double dTotalUp = 0.0;
    for (const CTextAdvance& step : advances) {
        dTotalAlong += step.nAlong;
        dTotalUp += step.nUp;
    }
    // The context writes from the first cell's top-left: the alignment moves the point there, in
    // the text's own frame (along the baseline, down the cell).
    const uint32_t nHorizontal = nAlign & taHorizontal;
    const double dShare = nHorizontal == taCenter ? 0.5 : nHorizontal == taRight ? 1.0 : 0.0;
    double dAlong = -dTotalAlong * dShare;
    double dDown = dTotalUp * dShare;
    const CDcTextMetrics metrics = m_dc.GetTextMetrics();
    if ((nAlign & taVertical) == taBaseline)
        dDown -= metrics.nAscent;
    else if (nAlign & taBottom)
        dDown -= metrics.nHeight;
    const double dRadians = m_dc.GetFont().m_nEscapement / 10.0 * std::numbers::pi / 180.0;
    const double dCos = std::cos(dRadians);
    const double dSin = std::sin(dRadians);
    // Counter-clockwise on the screen, in logical units whose y axis points down.
    auto offset = [&](double a, double d) { return std::pair{a * dCos + d * dSin, -a * dSin + d * dCos}; };

    // A page that turns an axis over would write the text mirrored: it is written in a frame
    // reflected about its point, with its clip rectangle reflected alike.
    const CWorldTransform page = m_state.mapping.PageTransform();
    const double fx = page.m11 < 0.0 ? -1.0 : 1.0;
    const double fy = page.m22 < 0.0 ? -1.0 : 1.0;
    const bool bReflected = fx < 0.0 || fy < 0.0;
    const CWorldTransform logical = m_dc.GetWorldTransform();
    CDeviceRect reflectedClip;
    if (bReflected) {
        m_dc.SetWorldTransform(ComposeTransforms(Reflection(pt, fx, fy), logical));
        if (pClip) {
            const CWorldTransform mirror = Reflection(pt, fx, fy);
            double l = pClip->left, t = pClip->top, r = pClip->right, b = pClip->bottom;
            mirror.Map(l, t);
            mirror.Map(r, b);
            reflectedClip = CDeviceRect{Rounded(l), Rounded(t), Rounded(r), Rounded(b)}.Normalized();
            pClip = &reflectedClip;
        }
    }
    const auto [dx, dy] = offset(dAlong, dDown);
    m_dc.TextOutWithAdvances(Rounded(pt.x + dx), Rounded(pt.y + dy), text, advances, pClip);
    if (bReflected)
        m_dc.SetWorldTransform(logical);

    // Written at the current position, the text moves it to its far end: right for left-aligned
    // text, left for right-aligned; centred text leaves it.
    if ((nAlign & taUpdateCp) && nHorizontal != taCenter) {
        const double dSign = nHorizontal == taRight ? -1.0 : 1.0;
        const auto [mx, my] = offset(dSign * dTotalAlong, -dSign * dTotalUp);
        m_dc.MoveTo(Rounded(pt.x + fx * mx), Rounded(pt.y + fy * my));
    }
}

/*
 * Creates the pens and brushes a picture defines, and sets the background, brush origin and miter
 * limit it draws with. PlayPenBrush reads a record by its type; created objects go into the slot
 * of m_objects that the record names and wait there until a later record uses them, while the
 * other settings act on the context at once. A record that is too short or fails its checks is
 * passed over with the state as it was, yet still counts as handled, so that PlayRecord tries no
 * other handler.
 */
#include "exchange/metafile/EmfBitmap.h"
#include "exchange/metafile/EmfPlayer.h"
#include "exchange/metafile/EmfRecordTypes.h"

#include <bit>
#include <cmath>

namespace {

// Pen styles: the dash style in the low bits, then the ends, the joins and the kind.
enum : uint32_t {
    // 0x12201, for one, is a geometric pen with miter joins, flat ends and dashes.
    psNull = 5,
    psUserStyle = 7,
    psAlternate = 8,
    psStyleMask = 0xF,
    psEndCapMask = 0xF00,
    psEndCapSquare = 0x100,
    psEndCapFlat = 0x200,
    psJoinMask = 0xF000,
    psJoinBevel = 0x1000,
    psJoinMiter = 0x2000,
    psGeometric = 0x10000
};
enum : uint32_t { bsSolid = 0, bsNull = 1, bsHatched = 2 };
enum : uint32_t { bkTransparent = 1, bkOpaque = 2 };
constexpr uint32_t kRgbColours = 0;
// EXTCREATEPEN: the style entries follow the pen's fixed fields.
constexpr size_t kPenEntriesAt = 52;

// Zero bits mean round, so the default covers both that and the unlisted values.
CPen::Cap CapOf(uint32_t nStyle) {
    switch (nStyle & psEndCapMask) {
    case psEndCapSquare:
        return CPen::Cap::square;
    case psEndCapFlat:
        return CPen::Cap::flat;
    default:
        return CPen::Cap::round;
    }
}

CPen::Join JoinOf(uint32_t nStyle) {
    switch (nStyle & psJoinMask) {
    case psJoinBevel:
        return CPen::Join::bevel;
    case psJoinMiter:
        return CPen::Join::miter;
    default:
        return CPen::Join::round;
    }
}

} // namespace

CPen::Style CEmfPlayer::PenStyleOf(uint32_t nStyle) {
    switch (nStyle & psStyleMask) {
    case 1:
        return CPen::Style::dash;
    case 2:
        return CPen::Style::dot;
    case 3:
        return CPen::Style::dashDot;
    case 4:
        return CPen::Style::dashDotDot;
    case psNull:
        return CPen::Style::null;
    case psUserStyle:
        return CPen::Style::user;
    case psAlternate:
        return CPen::Style::alternate;
    default: // solid and inside frame draw solid
        return CPen::Style::solid;
    }
}

// The origin comes in reference pixels, so it passes through the fit and the start transform but
// not the world and page ones. Both must be set first, as Play does. The clamp comes before the
// rounding because the cast to 32 bits could not hold a larger value.
void CEmfPlayer::SetBrushOrigin(int32_t x, int32_t y) {
    double dx = x;
    double dy = y;
    ComposeTransforms(m_fit, m_start).Map(dx, dy);
    m_dc.SetBrushOrigin({int32_t(std::lround(std::clamp(dx, double(INT32_MIN), double(INT32_MAX)))),
                         int32_t(std::lround(std::clamp(dy, double(INT32_MIN), double(INT32_MAX))))});
}

void CEmfPlayer::CreatePatternBrush(size_t nOffset, uint32_t nSize, bool bTwoTone) {
    if (nSize < 32 || !IsHandle(m_bytes.U32(nOffset + 8)))
        return;
    // The colours of a two-tone brush come from the context, so only a colour pattern minds how its
    // table is given.
    if (!bTwoTone && m_bytes.U32(nOffset + 12) != kRgbColours)
        return;
    // Widened to 64 bits so that the sums below cannot wrap: 0xFFFFFFF0 + 0x20 would be 0x10 in 32
    // bits and pass the check.
    const uint64_t nInfoAt = m_bytes.U32(nOffset + 16);
    const uint64_t nInfoSize = m_bytes.U32(nOffset + 20);
    const uint64_t nBitsAt = m_bytes.U32(nOffset + 24);
    const uint64_t nBitsSize = m_bytes.U32(nOffset + 28);
    if (nInfoAt + nInfoSize > nSize || nBitsAt + nBitsSize > nSize)
        return;
    CEmfBitmap bitmap;
    if (!bitmap.Read(m_bytes.At(nOffset + nInfoAt), nInfoSize, m_bytes.At(nOffset + nBitsAt), nBitsSize))
        return;
    std::optional<CBrushPattern> pattern =
        bTwoTone ? CBrushPattern::TwoTone(bitmap.Bitmap()) : CBrushPattern::Colours(bitmap.Bitmap());
    // Without a pattern the slot keeps what it held.
    if (pattern)
        m_objects[m_bytes.U32(nOffset + 8)] =
            bTwoTone ? CBrush::TwoTone(std::move(*pattern)) : CBrush::Pattern(std::move(*pattern));
}

bool CEmfPlayer::PlayPenBrush(uint32_t nType, size_t nOffset, uint32_t nSize) {
    switch (nType) {
    case emrExtCreatePen: {
        if (nSize < kPenEntriesAt || !IsHandle(m_bytes.U32(nOffset + 8)))
            return true;
        const uint32_t nStyle = m_bytes.U32(nOffset + 28);
        CPen pen;
        // A null brush makes a null pen, whatever dash style the record asks for.
        pen.m_style = m_bytes.U32(nOffset + 36) == bsNull ? CPen::Style::null : PenStyleOf(nStyle);
        // A cosmetic pen is one pixel wide, whatever its width says.
        pen.m_bGeometric = (nStyle & psGeometric) != 0;
        pen.m_nWidth = pen.m_bGeometric ? std::max(0, m_bytes.I32(nOffset + 32)) : 0;
        // The brush's colour, whatever its style: a hatched or patterned pen draws solid.
        pen.m_crColor = m_bytes.U32(nOffset + 40);
        pen.m_cap = CapOf(nStyle);
        pen.m_join = JoinOf(nStyle);
        if ((nStyle & psStyleMask) == psUserStyle) {
            const uint32_t nEntries = m_bytes.U32(nOffset + 48);
            // A count beyond the record drops the whole pen and leaves its slot as it was. A
            // record of 60 bytes has room for (60 - 52) / 4 = 2 entries.
            if (nEntries > (nSize - kPenEntriesAt) / 4)
                return true;
            for (uint32_t k = 0; k < nEntries; ++k)
                pen.m_dashes.push_back(m_bytes.I32(nOffset + kPenEntriesAt + size_t{k} * 4));
        }
        // The colour's top byte is still in place; SelectPen masks it off on the copy it hands to
        // the context.
        m_objects[m_bytes.U32(nOffset + 8)] = std::move(pen);
        return true;
    }
    case emrCreateBrushIndirect:
        if (nSize >= 24 && IsHandle(m_bytes.U32(nOffset + 8))) {
            const uint32_t nStyle = m_bytes.U32(nOffset + 12);
            const uint32_t crColor = m_bytes.U32(nOffset + 16) & 0xFFFFFF;
            std::optional<CBrush> brush;
            if (nStyle == bsSolid)
                brush = CBrush::Solid(crColor);
            else if (nStyle == bsNull)
                brush = CBrush::Null();
            else if (nStyle == bsHatched)
                brush = CBrush::Hatch(m_bytes.U32(nOffset + 20), crColor);
            // A style that is none of the three writes nothing, so the slot keeps its old object.
            if (brush)
                m_objects[m_bytes.U32(nOffset + 8)] = std::move(*brush);
        }
        return true;
    case emrCreateMonoBrush:
    case emrCreateDibPatternBrushPt:
        CreatePatternBrush(nOffset, nSize, nType == emrCreateMonoBrush);
        return true;
    case emrSetBrushOrgEx:
        if (nSize >= 16)
            SetBrushOrigin(m_bytes.I32(nOffset + 8), m_bytes.I32(nOffset + 12));
        return true;
    case emrSetBkMode:
        if (nSize >= 12 &&
            (m_bytes.U32(nOffset + 8) == bkTransparent || m_bytes.U32(nOffset + 8) == bkOpaque))
            m_dc.SetBkMode(m_bytes.U32(nOffset + 8) == bkOpaque ? CDeviceContext::BkMode::opaque
                                                                : CDeviceContext::BkMode::transparent);
        return true;
    case emrSetBkColor:
        if (nSize >= 12)
            m_dc.SetBkColor(m_bytes.U32(nOffset + 8) & 0xFFFFFF);
        return true;
    case emrSetMiterLimit:
        if (nSize >= 12) {
            // Written as a float; a whole number where the writer followed the integer form.
            const uint32_t nBits = m_bytes.U32(nOffset + 8);
            // A float of 10 is stored as 0x41200000 and is taken as it is. The whole number 10
            // read as a float is far below 1, so the bits themselves become the value. A float of
            // 0.5 falls through to 1056964608 and fails the range check.
            const float fFloat = std::bit_cast<float>(nBits);
            const float fLimit = std::isfinite(fFloat) && fFloat >= 1.0f ? fFloat : float(nBits);
            if (fLimit >= 1.0f && fLimit <= 1e6f) {
                m_state.fMiterLimit = fLimit;
                // The limit reaches the context only as part of a pen, so the current one is
                // selected again.
                SelectPen(m_state.pen);
            }
        }
        return true;
    default:
        return false;
    }
}

/*
 * Converts a window placement between settings text, a plain struct and a live window. Of captures
 * the window and Format writes the fields as text; Parse reads them back and ShowWindow applies
 * them. Right and bottom are exclusive edges throughout, so a width is right minus left. The
 * minimum and maximum positions are only carried through the text: Of leaves them at -1 and
 * ShowWindow doesn't use them.
 */
#include "tracer/window/WindowsPosition.h"

#include "platform/SpanClamp.h"

#include <QMainWindow>
#include <QScreen>
#include <charconv>
#include <cstdint>
#include <vector>

namespace mark {

namespace {

// Accepts a field only if the number fills it apart from outer spaces: " 12 " gives 12, while
// "12x", "1 2", "+5" and values out of T's range give nothing. A minus sign is refused for
// unsigned types.
template <typename T> std::optional<T> WholeNumber(std::string_view field) {
    while (!field.empty() && field.front() == ' ')
        field.remove_prefix(1);
    while (!field.empty() && field.back() == ' ')
        field.remove_suffix(1);
    T value{};
    const auto [pEnd, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || pEnd != field.data() + field.size() || field.empty())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<CWindowsPosition> CWindowsPosition::Parse(std::string_view text) {
    std::vector<std::string_view> fields;
    // Empty fields are kept, so a trailing comma adds one. It counts towards the ten and then
    // fails as a number.
    for (size_t nStart = 0;;) {
        const size_t nComma = text.find(',', nStart);
        fields.push_back(text.substr(nStart, nComma == std::string_view::npos ? nComma : nComma - nStart));
        if (nComma == std::string_view::npos)
            break;
        nStart = nComma + 1;
    }
    if (fields.size() != 10)
        return std::nullopt;
    CWindowsPosition position;
    const auto nFlags = WholeNumber<uint32_t>(fields[0]);
    const auto nShow = WholeNumber<uint32_t>(fields[1]);
    // This order must match the one in Format, or saved values would come back in the wrong
    // members.
    int32_t* const numbers[] = {&position.m_nMinX,  &position.m_nMinY,  &position.m_nMaxX,
                                &position.m_nMaxY,  &position.m_nLeft,  &position.m_nTop,
                                &position.m_nRight, &position.m_nBottom};
    if (!nFlags || !nShow)
        return std::nullopt;
    position.m_nFlags = *nFlags;
    position.m_nShowCmd = *nShow;
    // The first two fields are already read, hence the offset of 2. A bad number drops the whole
    // local position, so the caller never gets a partly filled one.
    for (size_t i = 0; i < std::size(numbers); ++i) {
        const auto nValue = WholeNumber<int32_t>(fields[i + 2]);
        if (!nValue)
            return std::nullopt;
        *numbers[i] = *nValue;
    }
    return position;
}

std::string CWindowsPosition::Format() const {
    std::string text = std::to_string(m_nFlags) + ',' + std::to_string(m_nShowCmd);
    for (const int32_t nValue : {m_nMinX, m_nMinY, m_nMaxX, m_nMaxY, m_nLeft, m_nTop, m_nRight, m_nBottom})
        text += ',' + std::to_string(nValue);
    return text;
}

CWindowsPosition CWindowsPosition::Of(const QMainWindow& window) {
    CWindowsPosition position;
    // A maximised or minimised window reports its normal geometry, so that the size to return to
    // is what gets saved.
    const QRect normal =
        window.isMaximized() || window.isMinimized() ? window.normalGeometry() : window.geometry();
    position.m_nLeft = normal.left();
    position.m_nTop = normal.top();
    // QRect::right() would be one less than this: left 100 and width 800 give 900 here but 899
    // there.
    position.m_nRight = normal.left() + normal.width();
    position.m_nBottom = normal.top() + normal.height();
    position.m_nShowCmd = window.isMinimized()   ? kShowMinimized
                          : window.isMaximized() ? kShowMaximized
                                                 : kShowNormal;
    // Tested apart from the minimised state, since a window can be both. It is then saved as
    // minimised with the flag, and ShowWindow brings it back maximised.
    position.m_nFlags = window.isMaximized() ? kRestoreToMaximized : 0;
    return position;
}

void CWindowsPosition::ShowWindow(QMainWindow& window) const {
    // Widened to 64 bits so the differences below can't overflow: right 2147483647 less left -1 is
    // already too big for an int. An empty or reversed rectangle, such as the all-zero default,
    // leaves the window's geometry as it was.
    int64_t nLeft = m_nLeft, nTop = m_nTop, nRight = m_nRight, nBottom = m_nBottom;
    if (const QScreen* pScreen = window.screen()) {
        const QRect area = pScreen->virtualGeometry();
        ClampSpan<int64_t>(nLeft, nRight, area.left(), int64_t(area.left()) + area.width());
        ClampSpan<int64_t>(nTop, nBottom, area.top(), int64_t(area.top()) + area.height());
    }
    // A span that lies in the screens' area fits in an int.
    if (nRight > nLeft && nBottom > nTop && nRight - nLeft <= INT32_MAX && nBottom - nTop <= INT32_MAX)
        window.setGeometry(int(nLeft), int(nTop), int(nRight - nLeft), int(nBottom - nTop));
    // The flag counts only for a minimised placement; with kShowNormal it is ignored. The geometry
    // is set before this, giving a maximised window its normal size to return to.
    const bool bMaximized = m_nShowCmd == kShowMaximized ||
                            (m_nShowCmd == kShowMinimized && (m_nFlags & kRestoreToMaximized) != 0);
    if (bMaximized)
        window.showMaximized();
    else
        window.show();
}

} // namespace mark

/*
 * Keeps the last opened path until TakePendingDataFile moves it out and leaves the member empty.
 */
#include "tracer/window/MarkDoc.h"

#include <utility>

namespace mark {

bool CMarkDoc::OnOpenDocument(const std::filesystem::path& path) {
    m_pendingDataFile = path;
    if (m_onPending)
        m_onPending();
    return true;
}

std::filesystem::path CMarkDoc::TakePendingDataFile() {
    return std::exchange(m_pendingDataFile, {});
}

} // namespace mark

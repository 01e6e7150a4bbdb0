#pragma once
// The tracing view's cursors by their resource ids, drawn by the program.

#include <QCursor>
#include <cstdint>

namespace mark {

// The arrow for an id without a picture.
QCursor MarkCursor(uint32_t nResourceId);

} // namespace mark

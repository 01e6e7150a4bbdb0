/*
 * Finds the picture for a command id by linear search in constant tables. An id of the larger
 * table is first looked up in kSame, which swaps a second id for the one that has the row, and the
 * result is then sought in kIcons; mark's ids go straight to kMarkIcons. The pointers and spans
 * handed out refer to these static arrays, so they stay valid for the whole run and callers own
 * nothing.
 */
#include "icons/CommandIcons.h"

#include <algorithm>
#include <array>

namespace {

// An id may stand here once only: the search stops at the first match, so a second row for it
// would never be reached. The order of rows has no effect on the result.
constexpr CCommandIcon kIcons[] = {
    // File
    {57600, "document-new", true},
    {57601, "document-open", true},
    {57602, "document-close", true},
    {57603, "document-save", true},
    {57604, "document-save-as", true},
    {40200, "load-dxf", false},
    {40207, "save-to-card", false},
    {40202, "preferences-system", true},
    {40206, "thumbnail-browser", false},
    {57610, "view-refresh", true},
    {41000, "select-source", false},
    {41001, "scan", false},
    // Edit
    {57643, "edit-undo", true},
    {57644, "edit-redo", true},
    {57635, "edit-cut", true},
    {57634, "edit-copy", true},
    {57637, "edit-paste", true},
    {40400, "edit-delete", true},
    {40403, "bring-to-front", false},
    {40404, "send-to-back", false},
    {40405, "group", false},
    {40406, "ungroup", false},
    {40401, "mirror-horizontal", false},
    {40402, "mirror-vertical", false},
    {40407, "rotate-ccw", false},
    {40408, "rotate-180", false},
    {40409, "rotate-cw", false},
    {40411, "clip-image", false},
    {40412, "get-outline", false},
    {40418, "weld", false},
    {40419, "offset", false},
    {40415, "add-anchor", false},
    {40416, "delete-anchor", false},
    {40820, "line-settings", false},
    {40821, "fill-settings", false},
    {40823, "position-settings", false},
    {40822, "text-settings", false},
    {40824, "print-text-settings", false},
    {40825, "cut-text-settings", false},
    // View
    {40600, "zoom-fit-best", true},
    {40601, "zoom-in", true},
    {40602, "zoom-out", true},
    {40603, "move-view", false},
    {40414, "grid-settings", false},
    {41005, "metafile-settings", false},
    // Insert
    {41002, "insert-file", false},
    {41003, "insert-image", false},
    {41004, "insert-metafile", false},
    {40813, "insert-template", false},
    {40814, "insert-shape", false},
    {40828, "shape-library", false},
    // Draw
    {40800, "select", false},
    {40801, "edit-point", false},
    {40802, "text", false},
    {40815, "print-text", false},
    {40816, "cut-text", false},
    {40803, "draw-line", false},
    {40804, "draw-polyline", false},
    {40805, "draw-rectangle", false},
    {40806, "draw-polygon", false},
    {40807, "draw-spline", false},
    {40808, "draw-closed-spline", false},
    {40809, "draw-arc", false},
    {40810, "draw-circle", false},
    {40811, "draw-ellipse", false},
    {40812, "draw-rounded-rectangle", false},
    // Output
    {40201, "document-settings", false},
    {40205, "output-settings", false},
    {40413, "registration-marks", false},
    {40204, "send-to-plotter", false},
    {57607, "document-print", true},
    {57609, "document-print-preview", true},
    {41300, "controller-view", false},
    // The output preview
    {41803, "window-close", true},
    {41804, "preview-print-and-cut", false},
    {41805, "preview-print-only", false},
    {41806, "preview-cut-only", false},
    // Help
    {41200, "help-contents", true},
    {41202, "user-manual", false},
    {57664, "help-about", true},
};

// Each pair is an id and the id whose row it borrows. The step is taken once and not repeated, so
// the second number must have its own row in kIcons; a pair leading to another pair would find
// nothing.
constexpr CSameCommand kSame[] = {
    {40203, 40204},                 // Output to Plotter
    {41801, 40204}, {41802, 40204}, // the preview's plotter output
    {41800, 57607},                 // the preview's Print
    {57608, 57607},                 // printing without the dialog
    {41009, 40816},                 // Insert Text: the cut text tool
    {41010, 40825},                 // the text tool's settings
    {41201, 41200},                 // Help Information
    {41203, 41202},                 // the User's Manual from a bar
};

// Kept apart from kIcons because the ids overlap: 57643, 57644 and 57664 stand in both tables. The
// same picture may serve both programs under different ids, as "scan" does for 41001 and 32772.
constexpr CCommandIcon kMarkIcons[] = {
    // The edit tool bar
    {57643, "edit-undo", true},
    {57644, "edit-redo", true},
    {32806, "zoom-tool", false},
    {32807, "pencil", false},
    {32795, "brush", false},
    {32797, "fill-area", false},
    {32796, "edit-breaks", false},
    // The menus
    {32772, "scan", false},
    {32774, "select-source", false},
    {32775, "insert-image", false},
    {32803, "document-open", true},
    {32777, "document-save", true},
    {32804, "preferences-system", true},
    {32790, "insert-and-exit", false},
    {32788, "zoom-fit-best", true},
    {57667, "help-contents", true},
    {57664, "help-about", true},
};

// The pointer returned points into the array behind the span, not into the span itself, so it
// outlives the by-value parameter.
const CCommandIcon* FindIn(std::span<const CCommandIcon> icons, uint32_t nID) {
    const auto icon = std::ranges::find(icons, nID, &CCommandIcon::m_nID);
    // The end iterator must not be dereferenced, so a missing id is turned into nullptr first.
    return icon == icons.end() ? nullptr : &*icon;
}

constexpr std::array<const char*, 3> kPrograms{kVoltariIcon, kMarkIcon, kVistrelIcon};

} // namespace

std::span<const CCommandIcon> CommandIconTable() {
    return kIcons;
}

std::span<const CSameCommand> SameCommandTable() {
    return kSame;
}

std::span<const CCommandIcon> MarkCommandIconTable() {
    return kMarkIcons;
}

// For 41802, kSame gives 40204 and the row returned is "send-to-plotter". 40418 has no pair and is
// sought as it is, giving "weld".
const CCommandIcon* FindCommandIcon(uint32_t nID) {
    const auto same = std::ranges::find(kSame, nID, &CSameCommand::m_nID);
    return FindIn(kIcons, same == std::end(kSame) ? nID : same->m_nSameAs);
}

// There is no table of second ids here, so each id needs its own row in kMarkIcons.
const CCommandIcon* FindMarkCommandIcon(uint32_t nID) {
    return FindIn(kMarkIcons, nID);
}

std::span<const char* const> ProgramIconNames() {
    return kPrograms;
}

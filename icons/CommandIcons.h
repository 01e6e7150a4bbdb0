#pragma once
// Which picture each command shows, on tool bars, in menus and on the output preview's bar: the
// name of one of the suite's own SVG drawings (svg/<name>.svg). Where the name is a freedesktop icon
// name, the desktop theme's icon of that name is shown in its place when the theme has one.

#include <cstdint>
#include <span>

struct CCommandIcon {
    uint32_t m_nID;
    const char* m_pszName;
    // The desktop theme may give this picture (the name is the freedesktop name of the action).
    bool m_bThemed;
};

// Two ids of one command (the same action under another id, in another window or menu).
struct CSameCommand {
    uint32_t m_nID;
    uint32_t m_nSameAs;
};

// VOLTARI's commands, the output preview's among them.
std::span<const CCommandIcon> CommandIconTable();
std::span<const CSameCommand> SameCommandTable();
// mark's commands, which mark numbers in an id range of its own.
std::span<const CCommandIcon> MarkCommandIconTable();

// The picture of one of VOLTARI's commands, following SameCommandTable; nullptr for a command
// without one.
const CCommandIcon* FindCommandIcon(uint32_t nID);
// The picture of one of mark's commands; nullptr for a command without one.
const CCommandIcon* FindMarkCommandIcon(uint32_t nID);

// The programs' own pictures: their window icons and the desktop's application icons.
inline constexpr const char* kVoltariIcon = "voltari";
inline constexpr const char* kMarkIcon = "mark";
inline constexpr const char* kVistrelIcon = "vistrel";
std::span<const char* const> ProgramIconNames();

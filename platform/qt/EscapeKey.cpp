/*
 * Reads the key's state from the X server's key map, so events still in the queue play no part.
 */
#include "platform/qt/EscapeKey.h"

#include <QGuiApplication>
// Last: Xlib's macros would rename names in the Qt headers.
#include <X11/Xlib.h>
#include <X11/keysym.h>

bool IsEscapeKeyDown() {
    auto* const pX11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* const pDisplay = pX11 ? pX11->display() : nullptr;
    if (!pDisplay)
        return false;
    const KeyCode code = XKeysymToKeycode(pDisplay, XK_Escape);
    if (code == 0)
        return false;
    // One bit per keycode, 256 in all: keycode 9 is bit 1 of byte 1.
    char keys[32] = {};
    XQueryKeymap(pDisplay, keys);
    return (static_cast<unsigned char>(keys[code / 8]) >> (code % 8)) & 1u;
}

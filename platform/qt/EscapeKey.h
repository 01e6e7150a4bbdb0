#pragma once
// Whether the Escape key is held down now, asked of the window system without handling any event:
// long work that holds the event loop looks at it to stop. False where the window system cannot be
// asked (offscreen, or no X display).

bool IsEscapeKeyDown();

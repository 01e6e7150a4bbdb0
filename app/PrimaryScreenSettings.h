#pragma once
// The engine's screen settings taken from the screen the program starts on.

// Sets the engine's screen size (device pixels) and work-space colour from the primary screen and the
// application palette; without a screen the engine keeps its own.
void FillScreenSettingsFromPrimaryScreen();

#pragma once

class COutputSettings;

// The tile's width and length follow a change of the document's orientation.
void SwapTileSize(COutputSettings& settings);

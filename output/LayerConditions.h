#pragma once
// Keeps the layer rows of the cut-line settings in line with the document's layers; the document's
// RebuildLayerConditions calls it.

class CCutLineSettings;
class CLayerList;

// Appends a row, not enabled, for each layer that has none (names compared exactly), drops the
// rows of layers that are gone and numbers the rows again from 0. New rows take nLineKind.
void RebuildLayerConditions(CCutLineSettings& cutLines, const CLayerList& layers, int nLineKind);

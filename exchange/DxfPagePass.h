#pragma once
// What an import settles after reading: every object's bounds, frame, layer and colour, and the
// page's extents when the file gave none that can be used.

class CDrawPage;
class CLayerList;

void SettleImportedObjects(const CLayerList& layers, CDrawPage& page);
// The extents, else the limits, else the union of the objects' boxes (boxes all 0 left out).
void SettlePageExtents(CDrawPage& page);

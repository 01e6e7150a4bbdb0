#pragma once
// The colour condition rows of the cut-line settings: one row per pen colour of the objects that
// can be cut, and each such object's colour index naming its row's position, which the output uses
// as the object's condition key.

class CCutLineSettings;
class CDrawObject;
class CDrawPage;

// Gives the object the position of the row of its pen colour as colour index, appending a new row
// ("RGB(%3d, %3d, %3d)", enabled, condition "Default.zcf", line kind nModel) when the colour has
// none. Objects that are never cut get no row.
void RegisterObjectColor(CCutLineSettings& cutLines, CDrawObject& object, int nModel);

// Registers every object in page order, drops the rows of colours that no object that can be cut
// uses any more, and registers the objects again, so that each index names its row's new position.
void RebuildColorConditions(CCutLineSettings& cutLines, CDrawPage& page, int nModel);

#pragma once

class CDrawObject;

// Whether the node-editing tool can move the object's points: polylines, arcs, splines and
// ellipses that are not closed.
bool CanEditPoints(const CDrawObject* pObject);

#pragma once

class CRegMarkSettings;

// A loaded document's registration marks follow the plotter model chosen now: model 1 finds three
// marks at the most, the small cutters use three marks of pattern 2 with their own line width
// (nUnit 1: inches). Other models keep the marks as stored.
void AdaptRegMarksToModel(CRegMarkSettings& marks, int nModel, int nUnit);

#pragma once

class CGridSetting;

// A new document's grid spacing: 10 mm, or half an inch in inch mode (nUnit 1).
void SetDefaultSpacing(CGridSetting& grid, int nUnit);

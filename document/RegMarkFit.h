#pragma once

class COutputSettings;
class CRegMarkSettings;

// True when the registration marks of a document dPageHeight mm high, printed at the output scale
// and print rotation of the settings, lie wholly inside the printer's printable area (the settings'
// printer capabilities). The marks are placed from the document's bottom-left corner, so its width
// does not matter. Only print rotations 0 and 180 can fit.
bool RegMarksFitPrintArea(const COutputSettings& settings, const CRegMarkSettings& marks, double dPageHeight);

#pragma once
// Saving a document to a memory card: the document and the plot data of its job are written into
// temporary files and joined into one card file.

#include "document/DocResult.h"

#include <string>

class CKELMORNDoc;
class CPlotterOutput;

// The plotter models that cut from a memory card.
bool CutsFromCard(int nModel);

// The temporary files are removed in every outcome. A failed or empty output fails the save with
// `writeFailed`; a failed save of the document keeps its own result.
DocSaveResult SaveCardFile(const std::string& strPath, CKELMORNDoc& doc, CPlotterOutput& output);

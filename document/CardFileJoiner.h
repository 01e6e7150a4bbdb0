#pragma once
// Builds a memory-card file from a saved document and the plot data of its job: the two plain
// headers, then, scrambled, the plot data and the document's body.

#include "document/DocResult.h"

#include <string>

class CDrawPage;
class CJobSettings;

// `saved` or `writeFailed`. The card is built beside the target and takes its place only when all
// of it was written, so a failure leaves no card and an earlier file of that name as it was. Plot
// data that is empty, or too long for the header's fields, fails the join.
DocSaveResult JoinCardFile(const std::string& strPath, const std::string& strDocPath,
                           const std::string& strPlotPath, const CDrawPage& page, const CJobSettings& job);

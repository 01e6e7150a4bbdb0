#pragma once
// Making, merging and prompting for a printer's settings blocks, and listing its papers.

#include "output/PrinterSelection.h"
#include "platform/PrinterPaper.h"

#include <optional>
#include <string>
#include <vector>

class CPrinterService;

// A paper name is kept to this many characters.
inline constexpr size_t kPaperNameChars = 64;

// The printer's own block, taking over what it can of the base: a base of the printer's layout
// whole; of any other its orientation, paper code and print quality, and its paper length and
// width when it marks them or has a paper of its own, which the driver then fits. Nothing when
// the printer cannot be opened.
std::optional<CDevMode> CreateDevMode(CPrinterService& service, const std::string& strPrinter,
                                      const CDevMode* pBase);
CDevNames CreateDevNames(const std::string& strDriver, const std::string& strDevice,
                         const std::string& strPort);
// The printer's settings sheet on the given block (on the printer's own block when the given one
// has another layout). Accepted: the edited block; cancelled: the block the sheet started from;
// nothing when the printer cannot be opened.
std::optional<CDevMode> PromptDevMode(CPrinterService& service, const std::string& strPrinter,
                                      const CDevMode* pDevMode);
// The count of the chosen printer's papers, which fill the list when one is given; 0 when a name
// of the choice is missing or the printer cannot be asked.
int EnumPaperSizes(CPrinterService& service, std::vector<PrinterPaper>* pList,
                   const PrinterSelection& choice);

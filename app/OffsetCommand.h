#pragma once
// The Offset dialog as Offset Shapes asks for it.

#include "view/WeldCommands.h"

#include <optional>

class CPrompter;
class CProfileStore;
class QWidget;

// Runs the Offset dialog on the profile in the setting unit: its answer after OK, nothing on Cancel.
std::optional<COffsetChoice> RunOffsetDialog(QWidget* pParent, CPrompter& prompter, CProfileStore& profile,
                                             int nSettingUnit);

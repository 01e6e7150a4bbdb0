#pragma once
// Numbers as the dialogs show them: fixed decimals with the user's decimal separator.

#include <string>

std::string FormatWithUserSeparator(double dValue, int nDecimals);

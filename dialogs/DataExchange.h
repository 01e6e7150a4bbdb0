#pragma once
// Reading dialog fields as the dialogs' data exchange does: a failure names the rule broken, puts
// the focus on the field with its text selected, and the dialog stays open.

#include "platform/Prompter.h"

#include <string>

class QLineEdit;

// A whole decimal number, blanks around it allowed.
bool ExchangeInt(CPrompter& prompter, QLineEdit& field, int& nValue);
bool ExchangeIntRange(CPrompter& prompter, QLineEdit& field, int& nValue, int nMin, int nMax);
// The text, at most nMaxChars characters.
bool ExchangeText(CPrompter& prompter, QLineEdit& field, std::string& strValue, int nMaxChars);

// The field gets the focus with its whole text selected.
void FocusField(QLineEdit& field);

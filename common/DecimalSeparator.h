#pragma once

// The decimal separator of the user's locale, read once at start-up; number texts in dialogs show and
// accept it in place of '.'. It is '.' until start-up sets it.
char GetDecimalSeparator();
void SetDecimalSeparator(char cSeparator);

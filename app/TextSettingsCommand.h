#pragma once
// The Text Settings dialog as the editing view asks for it: on the text tools' records and on the
// selected texts' attributes.

#include "view/TextSettings.h"

class CPrompter;
class QWidget;

// Runs the dialog on the record in the setting unit: the text is offered for one text or a tool's
// record (bSingleObject), the mouse angle for a tool's record (bDefaults), cut mode by the
// record's cut flag; several texts bring their differs flags. After OK the record and the flags
// are as the dialog left them; true then.
bool RunTextSettingsDialog(QWidget* pParent, CPrompter& prompter, bool bSingleByteText, CTextSettings& record,
                           bool bSingleObject, bool bDefaults, CTextDiffers* pDiffers);

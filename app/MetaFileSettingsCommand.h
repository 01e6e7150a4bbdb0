#pragma once
// Metafile Settings on the main frame's settings block.

class CFrameSettings;
class QWidget;

// Runs the Metafile Loading Settings dialog on the four display colours and the custom colours;
// both are written back on OK only. True after OK.
bool RunMetaFileSettings(QWidget* pParent, CFrameSettings& settings);

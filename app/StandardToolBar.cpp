/*
 * Lists the bar's buttons by command id from left to right; the five separators divide them into
 * six groups.
 */
#include "app/StandardToolBar.h"

CStandardToolBar::CStandardToolBar(CMdiFrame& frame) : CFrameToolBar(frame, kBarId, 670) {
    AddButtons({57600,      57601, 57603, kSeparator, 40207, kSeparator, 57607, 40204, 40205, 57609,
                kSeparator, 57643, 57644, kSeparator, 57635, 57634,      57637, 40400, 40403, 40404,
                40405,      40406, 40413, kSeparator, 40600, 40601,      40602, 40603});
}

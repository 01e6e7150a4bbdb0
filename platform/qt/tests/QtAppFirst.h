#pragma once
// A fixture's first base, so that the Qt application exists before the fixture's widgets.

#include "platform/qt/tests/QtTestApp.h"

struct CQtAppFirst {
    CQtAppFirst() { TestApp(); }
};

#include "platform/qt/tests/QtLeakSuppressions.h"

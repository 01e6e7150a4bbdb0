/*
 * Keeps one process-wide character that SetDecimalSeparator replaces and GetDecimalSeparator
 * returns.
 */
#include "common/DecimalSeparator.h"

namespace {
char s_cDecimalSeparator = '.';
}

char GetDecimalSeparator() {
    return s_cDecimalSeparator;
}

void SetDecimalSeparator(char cSeparator) {
    s_cDecimalSeparator = cSeparator;
}

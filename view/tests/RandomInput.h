#pragma once
// Pointer and key input on an editing view as a user might give it at random, for the fuzz tests.

#include "view/KELMORNView.h"

#include <QTest>

// Kinds 0 to 2 are a move, 3 and 4 a click, 5 a double click and 6 Escape or Enter (pick(2)
// chooses), all at point() with the modifiers; any other kind sends nothing and answers false, for
// the caller's own steps.
template <class TPick, class TPoint>
bool SendRandomInput(CKELMORNView& view, int nKind, Qt::KeyboardModifiers mods, TPick pick, TPoint point) {
    QWidget* pViewport = view.viewport();
    switch (nKind) {
    case 0:
    case 1:
    case 2:
        QTest::mouseMove(pViewport, point());
        return true;
    case 3:
    case 4:
        QTest::mouseClick(pViewport, Qt::LeftButton, mods, point());
        return true;
    case 5:
        QTest::mouseDClick(pViewport, Qt::LeftButton, mods, point());
        return true;
    case 6:
        QTest::keyClick(&view, pick(2) ? Qt::Key_Escape : Qt::Key_Return, mods);
        return true;
    default:
        return false;
    }
}

#pragma once
// The product picture of the splash window and the About box, drawn here, and its painting with
// the three lines of text (version, notice, rights) right-aligned in white.

#include <QPixmap>

class QPainter;

QPixmap SplashPicture();

// The picture at (0, 0) and the text lines over it. The Japanese interface keeps the default
// font's own face; the others use the face of string 1204.
void PaintSplash(QPainter& painter, const QPixmap& picture, int nLanguageId);

#pragma once
// The pictures of the document dialogs, drawn by the program on white: the miter limit
// illustration of the Offset dialog (218), its three join icons (415 miter, 416 round, 417 bevel),
// and the page orientation icons of Document Settings (407 portrait, 408 landscape).

#include <QImage>

inline constexpr int kMiterPictureWidth = 70;
inline constexpr int kMiterPictureHeight = 30;
inline constexpr int kDialogIconSize = 32;

QImage MiterLimitPicture();
// nJoin: 0 miter, 1 bevel, 2 round.
QImage JoinMethodIcon(int nJoin);
QImage OrientationIcon(bool bLandscape);

// The picture with its pure white pixels made see-through.
QImage WithoutWhite(const QImage& picture);

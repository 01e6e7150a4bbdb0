#pragma once
// Where a resizable dialog opens: its saved rectangle, no smaller than designed, moved and cut to lie
// on the screen.

#include <QRect>
#include <QSize>

QRect FitDialogPlacement(const QRect& saved, const QSize& designed, const QRect& screen);

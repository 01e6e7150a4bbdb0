/*
 * Builds a QFont from a font description, measured for the device it will draw on. MakeQtFont
 * copies the base font, sets face and style, then the height, and last the width, since the width
 * becomes a stretch relative to the characters at their final size. When the named face is not
 * installed, the pitch and family bits supply a generic name.
 */
#include "platform/qt/QtDcFont.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int64_t kMaxPixelSize = 1 << 20;

// The generic names that the system's font matching resolves to an installed face.
QString FamilyStandIn(uint8_t nPitchAndFamily) {
    // The family bits decide first; the pitch matters only when they match none of the five
    // families.
    switch (nPitchAndFamily & CDcFont::familyMask) {
    case CDcFont::familyRoman:
        return QStringLiteral("serif");
    case CDcFont::familySwiss:
        return QStringLiteral("sans-serif");
    case CDcFont::familyModern:
        return QStringLiteral("monospace");
    case CDcFont::familyScript:
        return QStringLiteral("cursive");
    case CDcFont::familyDecorative:
        return QStringLiteral("fantasy");
    default:
        return (nPitchAndFamily & CDcFont::pitchMask) == CDcFont::pitchFixed ? QStringLiteral("monospace")
                                                                             : QString();
    }
}

// Follows the same cases as FamilyStandIn, so a family added to one belongs in the other.
QFont::StyleHint StyleHintOf(uint8_t nPitchAndFamily) {
    switch (nPitchAndFamily & CDcFont::familyMask) {
    case CDcFont::familyRoman:
        return QFont::Serif;
    case CDcFont::familySwiss:
        return QFont::SansSerif;
    case CDcFont::familyModern:
        return QFont::TypeWriter;
    case CDcFont::familyScript:
        return QFont::Cursive;
    case CDcFont::familyDecorative:
        return QFont::Decorative;
    default:
        return (nPitchAndFamily & CDcFont::pitchMask) == CDcFont::pitchFixed ? QFont::TypeWriter
                                                                             : QFont::AnyStyle;
    }
}

void SetFace(QFont& qfont, const CDcFont& font) {
    const QString face = QString::fromUtf8(font.m_strFaceName.data(), qsizetype(font.m_strFaceName.size()));
    const QString standIn = FamilyStandIn(font.m_nPitchAndFamily);
    qfont.setStyleHint(StyleHintOf(font.m_nPitchAndFamily));
    if ((font.m_nPitchAndFamily & CDcFont::pitchMask) == CDcFont::pitchFixed)
        qfont.setFixedPitch(true);
    if (!face.isEmpty() && (standIn.isEmpty() || QFontDatabase::hasFamily(face)))
        qfont.setFamilies(QStringList{face});
    else if (!standIn.isEmpty())
        qfont.setFamilies(QStringList{standIn});
}

} // namespace

QFont MakeQtFont(const CDcFont& font, const QFont& base, QPaintDevice& device) {
    QFont qfont(base);
    SetFace(qfont, font);
    qfont.setWeight(static_cast<QFont::Weight>(std::clamp(font.m_nWeight, 1, 1000)));
    qfont.setItalic(font.m_bItalic);
    qfont.setUnderline(font.m_bUnderline);
    qfont.setStrikeOut(font.m_bStrikeOut);
    // Clears a stretch inherited from the base, which would distort the average width measured
    // below.
    qfont.setStretch(QFont::AnyStretch);
    // Beyond any real text, and a size Qt's integers take.
    const int nHeight = static_cast<int>(std::clamp<int64_t>(font.m_nHeight, -kMaxPixelSize, kMaxPixelSize));
    // A negative height is the em size and is used directly; zero keeps the base font's size.
    if (nHeight < 0) {
        qfont.setPixelSize(-nHeight);
    } else if (nHeight > 0) {
        // Qt sizes by the em; a positive height asks for the whole cell, ascent and descent.
        qfont.setPixelSize(nHeight);
        const double dCell = QFontMetricsF(qfont, &device).height();
        if (dCell > 0.0) {
            // Scales by the ratio of wanted to measured cell: if 20 pixels give a cell of 25, the
            // size becomes 20 * 20 / 25 = 16, whose cell is about 20. At least 1, as Qt refuses a
            // pixel size of zero.
            qfont.setPixelSize(std::max(1, static_cast<int>(std::lround(double(nHeight) * nHeight / dCell))));
        }
    }
    // The stretch is a percentage: a width of 6 against an average of 8 gives 75. A width of zero
    // or less keeps the face's own proportions.
    if (font.m_nWidth > 0) {
        const double dAverage = QFontMetricsF(qfont, &device).averageCharWidth();
        if (dAverage > 0.0)
            qfont.setStretch(
                std::clamp(static_cast<int>(std::lround(100.0 * font.m_nWidth / dAverage)), 1, 4000));
    }
    return QFont(qfont, &device);
}

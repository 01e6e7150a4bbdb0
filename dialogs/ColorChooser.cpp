/*
 * Runs a modal colour dialog and copies the result back to the caller only after OK.
 */
#include "dialogs/ColorChooser.h"

#include "dialogs/SwatchPainting.h"

#include <QColorDialog>

bool ChooseColor(QWidget* pParent, uint32_t& crColor, CCustomColors& customColors) {
    // Qt keeps the custom colours in one list for the whole program, so they are loaded before
    // each run and read back afterwards.
    for (int i = 0; i < int(customColors.size()); ++i)
        QColorDialog::setCustomColor(i, QColorOf(customColors[size_t(i)]));
    // Qt's own chooser, since only it holds the custom colours given.
    QColorDialog chooser(QColorOf(crColor), pParent);
    chooser.setOption(QColorDialog::DontUseNativeDialog);
    if (chooser.exec() != QDialog::Accepted)
        return false;
    crColor = ColorRefOf(chooser.currentColor());
    for (int i = 0; i < int(customColors.size()); ++i)
        customColors[size_t(i)] = ColorRefOf(QColorDialog::customColor(i));
    return true;
}

/*
 * Makes three label pairs for the colour components and later fills the value labels, found by
 * control id. Both functions must get the same ids in red, green, blue order.
 */
#include "dialogs/ColorValueRows.h"

#include "platform/ColorRef.h"
#include "platform/qt/ControlId.h"

#include <QLabel>

std::vector<QWidget*> AddColorValueRows(QGridLayout& grid, QWidget& parent, const CColorValueIds& ids) {
    std::vector<QWidget*> made;
    for (int nRow = 0; nRow < 3; ++nRow) {
        auto* pName = new QLabel(QString(QLatin1Char("RGB"[nRow])), &parent);
        auto* pValue = WithControlId(new QLabel(&parent), ids[size_t(nRow)]);
        grid.addWidget(pName, nRow, 1);
        grid.addWidget(pValue, nRow, 2);
        // The list alternates name and value, row by row.
        made.insert(made.end(), {pName, pValue});
    }
    return made;
}

void ShowColorValues(const QWidget& parent, const CColorValueIds& ids, uint32_t crColor) {
    const int components[] = {GetRValue(crColor), GetGValue(crColor), GetBValue(crColor)};
    // An id without a label is skipped. The width of 3 pads 7 to two blanks and a 7.
    for (size_t i = 0; i < 3; ++i)
        if (auto* pValue = FindControl<QLabel>(parent, ids[i]))
            pValue->setText(QString::asprintf("%3d", components[i]));
}

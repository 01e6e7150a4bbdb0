/*
 * Draws a combo box whose entries carry no text, only a style number in Qt::UserRole. The delegate
 * paints the rows of the open list and paintEvent the closed field, both through
 * DrawLineStyleSample. m_nStyle holds the last style given to SetStyle, even while the list is
 * empty, so a later Fill can select it.
 */
#include "dialogs/LineStyleCombo.h"

#include "dialogs/LineStyleSample.h"

#include <QPainter>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace {

class CLineStyleDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* pPainter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QPalette& palette = option.palette;
        const bool bEnabled = option.state & QStyle::State_Enabled;
        const bool bSelected = option.state & QStyle::State_Selected;
        const QColor background = !bEnabled   ? palette.color(QPalette::Button)
                                  : bSelected ? palette.color(QPalette::Highlight)
                                              : palette.color(QPalette::Base);
        const QColor foreground = !bEnabled   ? palette.color(QPalette::Disabled, QPalette::Text)
                                  : bSelected ? palette.color(QPalette::HighlightedText)
                                              : palette.color(QPalette::Text);
        // The sample call restores the painter's state, so the focus frame below has to set its
        // own pen.
        DrawLineStyleSample(*pPainter, option.rect, index.data(Qt::UserRole).toInt(), background, foreground);
        if (option.state & QStyle::State_HasFocus) {
            pPainter->setPen(QPen(foreground, 0, Qt::DotLine));
            // An outline drawn with a thin pen reaches one pixel beyond the rectangle's width and
            // height, so both shrink by one to stay inside the row.
            pPainter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), CLineStyleCombo::kItemHeight);
    }
};

} // namespace

CLineStyleCombo::CLineStyleCombo(QWidget* pParent) : QComboBox(pParent) {
    setItemDelegate(new CLineStyleDelegate(this));
}

void CLineStyleCombo::Fill(bool bOn) {
    clear();
    if (!bOn)
        return;
    for (int nStyle = 0; nStyle < kLineStyleCount; ++nStyle)
        addItem(QString(), nStyle);
    // A style that is not among the entries gives index -1: nothing is selected, GetStyle returns
    // 0 and the field stays blank.
    setCurrentIndex(findData(m_nStyle));
}

void CLineStyleCombo::SetStyle(int nStyle) {
    if (nStyle == m_nStyle)
        return;
    m_nStyle = nStyle;
    if (count() > 0) {
        setCurrentIndex(findData(nStyle));
        update();
    }
}

int CLineStyleCombo::GetStyle() const {
    return count() > 0 && currentIndex() >= 0 ? currentData().toInt() : 0;
}

// Replaces the stock painting because the entries have no text to show. The style draws frame and
// arrow first; the sample then fills only the edit field's rectangle, leaving the arrow visible.
void CLineStyleCombo::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0)
        return;
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    DrawLineStyleSample(painter, field, GetStyle(),
                        isEnabled() ? palette().color(QPalette::Base) : palette().color(QPalette::Button),
                        isEnabled() ? palette().color(QPalette::Text)
                                    : palette().color(QPalette::Disabled, QPalette::Text));
}

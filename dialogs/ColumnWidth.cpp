#include "dialogs/ColumnWidth.h"

#include <QHeaderView>
#include <QTableWidget>
#include <algorithm>

namespace {

// Room for the header's own margins around the title.
constexpr int kTitleMargin = 12;

} // namespace

void SetColumnWidthAtLeastTitle(QTableWidget& list, int nColumn, int nWidth) {
    const QTableWidgetItem* pTitle = list.horizontalHeaderItem(nColumn);
    const int nTitle =
        pTitle ? list.horizontalHeader()->fontMetrics().horizontalAdvance(pTitle->text()) + kTitleMargin : 0;
    list.setColumnWidth(nColumn, std::max(nWidth, nTitle));
}

#pragma once
// List columns are never narrower than their titles.

class QTableWidget;

void SetColumnWidthAtLeastTitle(QTableWidget& list, int nColumn, int nWidth);

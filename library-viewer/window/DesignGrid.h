#pragma once
// The grid of designs: a table of thumbnails, or a list of one design a row, with the selection
// of the cells the user chose and the drag of them onto a folder.

#include "library-viewer/GridSelection.h"
#include "library-viewer/window/ViewerContext.h"

#include <QPoint>
#include <QTableWidget>
#include <functional>
#include <string>
#include <vector>

class CDesignGrid : public QTableWidget {
public:
    enum class View { table = 0, list = 1 };

    CDesignGrid(CViewerContext& context, QWidget* pParent);

    void SetView(View view) { m_view = view; }
    View GetView() const { return m_view; }
    void SetThumbnailSize(int nSize) { m_nThumbnailSize = nSize; }
    int ThumbnailSize() const { return m_nThumbnailSize; }
    // The Table View's column count for the grid's width now.
    int FittingColumnCount() const;
    int TableColumns() const { return m_nTableColumns; }
    void SetTableColumns(int nColumns) { m_nTableColumns = nColumns; }

    // Empties the grid and shapes its columns for the view; then the designs go in one by one.
    void Restart();
    void AddDesign(const std::string& strName);
    int DesignCount() const { return m_nDesignCount; }

    CGridSelection& Selection() { return m_selection; }
    void ClearSelection();
    void SelectAll();
    // The names of the chosen designs, in the order they were chosen.
    std::vector<std::string> SelectedNames() const;
    // The name of the design to open: the current cell's, or its row's in List View; "0" for none.
    std::string CurrentDesignName() const;

    // Called on a press in the grid (before the selection changes) and on a double click.
    std::function<void()> m_onPress;
    std::function<void()> m_onOpen;
    // Whether a drag of the chosen designs may start now.
    std::function<bool()> m_canDrag;

protected:
    bool viewportEvent(QEvent* pEvent) override;

private:
    bool HoldsDesign(const CGridCell& cell) const;
    void Recolour();
    void Press(const QPoint& position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

    CViewerContext& m_context;
    CGridSelection m_selection;
    View m_view = View::table;
    int m_nThumbnailSize = 60;
    int m_nTableColumns = 1;
    int m_nDesignCount = 0;
    CGridCell m_next;
    bool m_bThumbnailsMissingShown = false;
    QPoint m_pressPosition;
    bool m_bDragArmed = false;
};

/*
 * Shows designs as a table of thumbnails or a list, and turns mouse input into selection, dragging
 * and opening. The setters for view, size and columns only store values; they take effect when
 * Restart rebuilds the columns and the caller adds the designs again. AddDesign fills cells at
 * m_next, which moves on after each design. The chosen cells live in m_selection, not in Qt's
 * selection model, so every change to them is followed by Recolour to make it visible.
 */
#include "library-viewer/window/DesignGrid.h"

#include "library-viewer/GridCells.h"
#include "library-viewer/ViewerTexts.h"
#include "library-viewer/window/DragMimeTypes.h"
#include "library-viewer/window/ShapeCellDelegate.h"
#include "platform/qt/QtPaths.h"

#include <QDrag>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

const QColor kSelectedColour(0xB6, 0xCA, 0xEA);
const QColor kCellColour(0xFD, 0xFD, 0xFD);
// Pixels the pointer must travel with the button down, horizontal and vertical distance added
// together.
constexpr int kDragDistance = 10;

} // namespace

// The selection asks the grid through these two functions when it needs them, so it follows a
// changed column count or content without being told.
CDesignGrid::CDesignGrid(CViewerContext& context, QWidget* pParent)
    : QTableWidget(pParent), m_context(context),
      m_selection([this] { return columnCount(); },
                  [this](const CGridCell& cell) { return HoldsDesign(cell); }) {
    setObjectName("sgdShapes");
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(21);
    setFrameShape(QFrame::NoFrame);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    // With both bars always shown, the space for cells does not depend on how many designs there
    // are. FittingColumnCount relies on this when it allows for the vertical bar.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setStyleSheet("QTableWidget { background: #FDFDFD; gridline-color: #FDFDFD; }");
    setItemDelegate(new CShapeCellDelegate(this));
}

int CDesignGrid::FittingColumnCount() const {
    return TableColumnCount(width(), verticalScrollBar()->sizeHint().width(), m_nThumbnailSize);
}

// Call this before the first AddDesign of a new set. It leaves m_selection alone; ClearSelection
// is a separate call.
void CDesignGrid::Restart() {
    clear();
    setRowCount(0);
    m_nDesignCount = 0;
    m_next = {};
    const int nCell = m_view == View::table ? TableCellSize(m_nThumbnailSize) : m_nThumbnailSize;
    verticalHeader()->setDefaultSectionSize(nCell);
    if (m_view == View::table) {
        setColumnCount(m_nTableColumns);
        horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        for (int nColumn = 0; nColumn < m_nTableColumns; ++nColumn)
            setColumnWidth(nColumn, nCell);
    } else {
        // List columns: the picture, a gap of 10 pixels, and the name, which takes the remaining
        // width.
        setColumnCount(3);
        horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        setColumnWidth(0, m_nThumbnailSize);
        setColumnWidth(1, 10);
        horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    }
}

// With three table columns, the seventh design lands in row 2, column 0. In List View each design
// takes a row.
void CDesignGrid::AddDesign(const std::string& strName) {
    ++m_nDesignCount;
    const std::optional<std::filesystem::path> thumbnail = m_context.m_places.ThumbnailOf(strName);
    // The flag is set before the box opens and Restart does not reset it, so the message comes
    // once in the life of the grid however many thumbnails are missing.
    if (!thumbnail && !m_bThumbnailsMissingShown) {
        m_bThumbnailsMissingShown = true;
        m_context.m_prompter.MessageBox(kThumbnailsMissing, kInformationCaption, PromptButtons::ok,
                                        PromptIcon::information);
    }
    // A table row is shared by several designs, so a row is added only when m_next has moved past
    // the last one.
    if (m_next.m_nRow == rowCount())
        insertRow(rowCount());
    const int nFont = CaptionFontSize(m_nThumbnailSize);
    const QString strPicture = thumbnail ? QStringFromPath(*thumbnail) : QString();
    const auto place = [&](int nColumn, const std::string& strText, bool bPicture) {
        auto* pItem = new QTableWidgetItem(QString::fromStdString(strText));
        // The list's name column reads from the left; everything else is centred under its picture.
        pItem->setTextAlignment(m_view == View::list && nColumn == 2 ? Qt::AlignLeft | Qt::AlignVCenter
                                                                     : Qt::AlignHCenter | Qt::AlignTop);
        pItem->setData(kThumbnailRole, bPicture ? strPicture : QString());
        pItem->setBackground(kCellColour);
        setItem(m_next.m_nRow, nColumn, pItem);
    };
    if (m_view == View::table) {
        place(m_next.m_nColumn, CellCaption(strName, nFont), true);
        if (++m_next.m_nColumn >= columnCount())
            m_next = {0, m_next.m_nRow + 1};
    } else {
        // The picture cell carries the name as well, so HoldsDesign is true for it and a click on
        // the picture chooses the design. The gap column gets no item and so holds none.
        place(0, strName, true);
        place(2, CellCaption(strName, nFont), false);
        m_next = {0, m_next.m_nRow + 1};
    }
}

// item() gives null outside the grid, so this is also false for the cell (-1, -1) that Press uses
// for empty space, and for the unused end of the last table row.
bool CDesignGrid::HoldsDesign(const CGridCell& cell) const {
    const QTableWidgetItem* pItem = item(cell.m_nRow, cell.m_nColumn);
    return pItem && !pItem->text().isEmpty();
}

void CDesignGrid::ClearSelection() {
    m_selection.Clear();
    Recolour();
}

void CDesignGrid::SelectAll() {
    m_selection.SelectAll(rowCount());
    Recolour();
}

void CDesignGrid::Recolour() {
    for (int nRow = 0; nRow < rowCount(); ++nRow) {
        bool bRowChosen = false;
        // The whole row is examined before any cell is coloured, because in List View a chosen
        // cell on the right also colours those to its left.
        for (int nColumn = 0; nColumn < columnCount(); ++nColumn)
            bRowChosen = bRowChosen || m_selection.IsSelected({nColumn, nRow});
        for (int nColumn = 0; nColumn < columnCount(); ++nColumn)
            if (QTableWidgetItem* pItem = item(nRow, nColumn)) {
                // List View shows whole rows chosen.
                const bool bChosen =
                    m_view == View::list ? bRowChosen : m_selection.IsSelected({nColumn, nRow});
                pItem->setBackground(bChosen ? kSelectedColour : kCellColour);
            }
    }
}

std::vector<std::string> CDesignGrid::SelectedNames() const {
    std::vector<std::string> names;
    for (const CGridCell& cell : m_selection.Cells())
        if (const QTableWidgetItem* pItem = item(cell.m_nRow, cell.m_nColumn))
            names.push_back(GetCellName(pItem->text().toStdString()));
    return names;
}

std::string CDesignGrid::CurrentDesignName() const {
    // In List View the name column counts whichever column was clicked. Without a current cell the
    // item is null and GetCellName receives an empty text.
    const int nColumn = m_view == View::list ? 2 : currentColumn();
    const QTableWidgetItem* pItem = item(currentRow(), nColumn);
    return GetCellName(pItem ? pItem->text().toStdString() : std::string());
}

// The current cell moves for any button, so a right click can point at a design, but only the left
// button changes the selection or prepares a drag.
void CDesignGrid::Press(const QPoint& position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    if (m_onPress)
        m_onPress();
    const QModelIndex index = indexAt(position);
    if (index.isValid())
        setCurrentCell(index.row(), index.column());
    if (button != Qt::LeftButton)
        return;
    const CGridCell cell{index.isValid() ? index.column() : -1, index.isValid() ? index.row() : -1};
    // Control wins when both keys are held.
    const CGridSelection::Modifier modifier =
        modifiers.testFlag(Qt::ControlModifier) ? CGridSelection::Modifier::control
        : modifiers.testFlag(Qt::ShiftModifier) ? CGridSelection::Modifier::shift
                                                : CGridSelection::Modifier::none;
    m_selection.Click(cell, modifier);
    Recolour();
    m_pressPosition = position;
    // Tested after the click has settled the selection, so a press that leaves nothing chosen
    // cannot start a drag. With m_canDrag unset there is no dragging at all.
    m_bDragArmed = m_canDrag && m_canDrag() && !m_selection.Cells().empty();
}

// Returning true keeps the mouse events handled here from QTableWidget, whose own press and drag
// handling would otherwise run as well.
bool CDesignGrid::viewportEvent(QEvent* pEvent) {
    switch (pEvent->type()) {
    case QEvent::MouseButtonPress: {
        const auto* pMouse = static_cast<QMouseEvent*>(pEvent);
        Press(pMouse->position().toPoint(), pMouse->button(), pMouse->modifiers());
        return true;
    }
    case QEvent::MouseMove: {
        const auto* pMouse = static_cast<QMouseEvent*>(pEvent);
        // A move of 6 right and 4 down reaches the distance of 10.
        if (m_bDragArmed && pMouse->buttons().testFlag(Qt::LeftButton) &&
            (pMouse->position().toPoint() - m_pressPosition).manhattanLength() >= kDragDistance) {
            // Disarmed before exec, which returns only when the drag has ended, so later moves of
            // the same press do not start a second drag.
            m_bDragArmed = false;
            auto* pDrag = new QDrag(this);
            auto* pData = new QMimeData;
            pData->setData(kDesignsMimeType, QByteArray());
            pDrag->setMimeData(pData);
            pDrag->exec(Qt::CopyAction);
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        m_bDragArmed = false;
        return true;
    case QEvent::MouseButtonDblClick: {
        const QModelIndex index = indexAt(static_cast<QMouseEvent*>(pEvent)->position().toPoint());
        if (index.isValid()) {
            // Set before the callback, because CurrentDesignName reads the current cell.
            setCurrentCell(index.row(), index.column());
            if (m_onOpen)
                m_onOpen();
        }
        return true;
    }
    default:
        return QTableWidget::viewportEvent(pEvent);
    }
}

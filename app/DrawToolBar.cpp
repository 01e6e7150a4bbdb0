/*
 * Builds the drawing bar in two steps: the constructor places the frame's command actions as
 * buttons, and SetupTextButtons then puts a string-table label beside each picture. A label is set
 * through its button, so the constructor's list must hold every command of the label table.
 */
#include "app/DrawToolBar.h"

#include "common/StringTable.h"
#include "platform/qt/MdiFrame.h"

#include <QAction>
#include <QFontDatabase>
#include <QToolButton>
#include <utility>

namespace {

constexpr int kJapaneseLanguageId = 1041;
constexpr uint32_t kJapaneseFaceId = 1205;

// Command and label string, in the order the labels are set.
constexpr std::pair<uint32_t, uint32_t> kLabels[] = {
    {40800, 1080}, {40801, 1081}, {40802, 1082}, {40803, 1083}, {40804, 1084}, {40805, 1085}, {40806, 1086},
    {40807, 1087}, {40808, 1088}, {40810, 1089}, {40809, 1090}, {40811, 1091}, {40812, 1092}, {40828, 1100}};

} // namespace

CDrawToolBar::CDrawToolBar(CMdiFrame& frame) : CFrameToolBar(frame, kBarId, 671) {
    AddButtons({40800, 40801, kSeparator, 40802, kSeparator, 40803, 40804, 40807, 40809, kSeparator, 40805,
                40812, 40806, 40810, 40811, 40808, kSeparator, 40828});
}

bool CDrawToolBar::SetupTextButtons(int nLanguageId) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (nLanguageId == kJapaneseLanguageId)
        font.setFamily(QString::fromStdString(LoadString(kJapaneseFaceId)));
    setFont(font);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (const auto& [nID, nLabelId] : kLabels) {
        QAction* pAction = Frame().CommandAction(nID);
        auto* pButton = qobject_cast<QToolButton*>(widgetForAction(pAction));
        // widgetForAction gives null for an action that is not on this bar. Labels set before that
        // point stay set.
        if (pButton == nullptr)
            return false;
        // The label is the button's own; a menu item of the same command keeps its text.
        pAction->setIconText(QStringLiteral(" %1 ").arg(QString::fromStdString(LoadString(nLabelId))));
        // Set on each button as well as on the bar, so the label has this face even where a button
        // has a font of its own.
        pButton->setFont(font);
    }
    return true;
}

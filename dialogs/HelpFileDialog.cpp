/*
 * Opens Qt's own file dialog with the program's filter text converted for Qt, and translates
 * between a filter's place in the list and its text. Key presses go to the context help first and
 * reach the dialog only when the help does not take them.
 */
#include "dialogs/HelpFileDialog.h"

#include "dialogs/ContextHelp.h"
#include "platform/qt/FileDialogFilter.h"

#include <QKeyEvent>
#include <algorithm>

CHelpFileDialog::CHelpFileDialog(QWidget* pParent, const QString& strTitle, const QString& strFolder,
                                 std::string_view filter, CPrompter& prompter)
    : QFileDialog(pParent, strTitle, strFolder, FileDialogFilter(filter)), m_prompter(prompter) {
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptOpen);
}

void CHelpFileDialog::SelectFilterIndex(int nIndex) {
    const QStringList filters = nameFilters();
    if (nIndex >= 0 && nIndex < filters.size())
        selectNameFilter(filters[nIndex]);
}

int CHelpFileDialog::SelectedFilterIndex() const {
    // indexOf gives -1 when the selected text is not in the list, and the clamp reports that as 0,
    // the first filter.
    return std::max(int(nameFilters().indexOf(selectedNameFilter())), 0);
}

void CHelpFileDialog::keyPressEvent(QKeyEvent* pEvent) {
    if (!OnContextHelpKey(*pEvent, *this, m_prompter))
        QFileDialog::keyPressEvent(pEvent);
}

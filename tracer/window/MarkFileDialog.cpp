#include "tracer/window/MarkFileDialog.h"

#include "platform/qt/FileDialogFilter.h"
#include "platform/qt/QtPaths.h"

#include <QFileDialog>

namespace mark {

std::optional<std::filesystem::path> RunMarkFileDialog(QWidget* pParent, const CMarkFileDialogSetup& setup) {
    QFileDialog dialog(pParent, setup.m_strTitle, QStringFromPath(setup.m_folder));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(setup.m_bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(setup.m_bOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilter(FileDialogFilter(setup.m_strFilter));
    dialog.setDefaultSuffix(setup.m_strDefaultSuffix);
    if (!setup.m_strFileName.isEmpty())
        dialog.selectFile(setup.m_strFileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return PathFromQString(dialog.selectedFiles().front());
}

} // namespace mark

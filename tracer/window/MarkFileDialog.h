#pragma once
// mark's file dialogs on Qt's own dialog (the same on every desktop, and driven by tests): open
// one existing file, or save one with the default extension added and overwriting confirmed.

#include <QString>
#include <filesystem>
#include <optional>
#include <string>

class QWidget;

namespace mark {

struct CMarkFileDialogSetup {
    bool m_bOpen = true;
    QString m_strTitle;
    std::filesystem::path m_folder;
    // Filters in the form "Label (*.EXT)|*.EXT||".
    std::string m_strFilter;
    QString m_strDefaultSuffix;
    QString m_strFileName;
};

// The chosen file; nothing when the dialog was cancelled.
std::optional<std::filesystem::path> RunMarkFileDialog(QWidget* pParent, const CMarkFileDialogSetup& setup);

} // namespace mark

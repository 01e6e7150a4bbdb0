#pragma once
// The open dialog of the Image File command: one filter per raster format of the format list, then
// "All image Files" with every pattern (chosen when it opens) and "All Files"; several files may be
// chosen. The type list follows the chosen format, and a pane previews the highlighted file.

#include "dialogs/HelpFileDialog.h"
#include "exchange/ImageFormatList.h"

#include <cstdint>
#include <string>

class CImagePreview;

inline constexpr int IDC_FILE_TYPE_LIST = 1136;

class CImageFileDialog : public CHelpFileDialog {
public:
    // The formats come from the profile's extensions; the format of the initial type code gives the
    // default suffix.
    CImageFileDialog(const CProfileStore* pProfile, CPrompter& prompter, QWidget* pParent,
                     int32_t nInitialTypeCode = 0);

    // The filter text for the formats, in the program's "Label|patterns|...||" form.
    static std::string FilterText(const CImageFormatList& formats);

    // The type code of the format chosen in the type list; the initial one for the combined filters.
    int32_t CurrentTypeCode() const { return m_nCurrentTypeCode; }
    CImagePreview& Preview() const { return *m_pPreview; }

private:
    void OnFilterSelected(const QString& strFilter);

    CImageFormatList m_formats;
    int32_t m_nCurrentTypeCode;
    CImagePreview* m_pPreview;
};

// Raster image files read for placing: the import runs with the document busy, the main window
// holding the mouse and the wait cursor shown, all undone on every way out.
#include "common/SettingsContext.h"
#include "document/DocumentHost.h"
#include "document/KELMORNDoc.h"
#include "document/WaitCursor.h"
#include "exchange/ImageImport.h"
#include "platform/Prompter.h"

namespace {

// Reads a raster image while a scope object keeps the document marked as loading and the host in
// its open state. The destructor undoes both in reverse order, also when the import throws. The
// document must outlive the object.
class CBusyImport {
public:
    explicit CBusyImport(CKELMORNDoc& doc) : m_doc(doc) {
        m_doc.GetHost().BeginOpen(m_doc);
        m_doc.m_bLoading = true;
    }
    CBusyImport(const CBusyImport&) = delete;
    CBusyImport& operator=(const CBusyImport&) = delete;
    ~CBusyImport() {
        m_doc.m_bLoading = false;
        m_doc.GetHost().EndOpen(m_doc);
    }

private:
    CKELMORNDoc& m_doc;
};

} // namespace

std::unique_ptr<CRasterImage> CKELMORNDoc::LoadImageFile(const std::string& strPath, int32_t* pDpi) {
    CFilterLibraryReader reader;
    return LoadImageFile(strPath, pDpi, reader);
}

// Running out of memory becomes a message id with no image, so it is reported like other failures.
// *pDpi is written only when there is an image, and pDpi may be null.
std::unique_ptr<CRasterImage> CKELMORNDoc::LoadImageFile(const std::string& strPath, int32_t* pDpi,
                                                         CImageFileReader& reader) {
    CImageImportResult result;
    try {
        const CSettingsContext& settings = GetSettingsContext();
        const CImageImportOptions options{settings.m_nPromote, settings.m_nRapidView,
                                          settings.m_nDefaultResolution};
        const CImageFormatList formats(m_host.GetProfile());
        // Both guards end with the try block, so the message box below appears after the busy
        // state and the wait cursor are gone.
        CBusyImport busy(*this);
        CWaitCursor wait(m_host);
        result = ImportImageFile(strPath, formats, reader, options);
    } catch (const std::bad_alloc&) {
        result = {nullptr, 0, 1655};
    }
    if (result.m_nMessageId != 0)
        m_host.GetPrompter().MessageBoxId(result.m_nMessageId, PromptButtons::ok, PromptIcon::exclamation);
    if (result.m_pImage && pDpi)
        *pDpi = result.m_nResolution;
    // A member of a local is not moved implicitly, and a unique_ptr cannot be copied.
    return std::move(result.m_pImage);
}

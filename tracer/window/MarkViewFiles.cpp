// The tracing view's files: data files read and saved, images loaded, and the settings command.

#include "platform/TempFile.h"
#include "platform/qt/QtPaths.h"
#include "tracer/DataFile.h"
#include "tracer/window/EnvSheet.h"
#include "tracer/window/ImageFileRead.h"
#include "tracer/window/MarkImageFileDialog.h"
#include "tracer/window/MarkNames.h"
#include "tracer/window/MarkProfile.h"
#include "tracer/window/MarkView.h"
#include "tracer/window/WaitCursor.h"
#include "tracer/window/ZazuDuduFileDialog.h"

#include <fstream>

namespace mark {

namespace {

// A data file's title: its name without its last four characters (the extension).
std::string DataTitle(const std::filesystem::path& path) {
    // The length test keeps the unsigned subtraction from wrapping. "Logo.ZMK" gives "Logo" and
    // the suffix; a name of four characters or fewer gives the suffix alone.
    const std::string strName = path.filename().string();
    return strName.substr(0, strName.size() > 4 ? strName.size() - 4 : 0) + std::string(kDataTitleSuffix);
}

} // namespace

// A missing entry and an empty one both lead to the documents folder.
std::filesystem::path CMarkView::StartFolder(std::string_view section, std::string_view key) const {
    const std::string strFolder = m_context.m_profile.GetString(ProfileScope::user, section, key, "");
    return strFolder.empty() ? m_context.m_folders.m_documentsFolder : std::filesystem::path(strFolder);
}

// Clears the view before reading and asks nothing, so a caller must have settled unsaved work
// first. A file that cannot be opened leaves the view cleared; a refused one continues to the
// common reset with no mode; a good one ends in outline mode.
void CMarkView::ReadDataFile(const std::filesystem::path& path) {
    ClearAll();
    m_host.ShowImageButtons(true);
    CDataFileContent content;
    const DataFile::ReadResult result = DataFile::Read(path, content, m_context.m_prompter);
    if (result == DataFile::ReadResult::notOpened)
        return;
    if (result == DataFile::ReadResult::refused) {
        SetTitle(std::string(kUntitled) + std::string(kDataTitleSuffix));
        m_nMode = modeNone;
    } else {
        m_conversion.m_pOutline = std::make_unique<COtlObj>(std::move(content.outline));
        if (content.bHasImage) {
            m_conversion.m_binary = std::move(content.binary);
            // Copied from m_binary, because content.binary has been moved from by now. The zoom
            // commands are enabled only while there is a source image, so without this copy they
            // would stay grey for a loaded data file.
            m_conversion.m_source.Copy(m_conversion.m_binary);
        }
        m_conversion.m_nMargin = content.nMargin;
        m_nMode = modeOutline;
        SetTitle(DataTitle(path));
    }
    // The fit measures the document, so the content and the mode must be in place first.
    FitZoom(FitKind::opening);
    ResetEditState();
    m_bModified = false;
    // SaveDataCommand offers this name in its dialog.
    m_strFileName = path.filename().string();
    UpdateCursor();
    ClearUndo();
    Repaint();
    // The buttons follow the mode, also when the file was refused.
    m_host.ShowImageButtons(m_nMode != modeOutline);
}

void CMarkView::LoadDataCommand() {
    // Asked before the dialog opens, because ReadDataFile discards the present work without a
    // question. Leaving the dialog without a path keeps everything as it was.
    if (!ConfirmDiscard(Discard::loading))
        return;
    CZazuDuduFileDialog dialog(this, m_context, true);
    dialog.setWindowTitle(QStringLiteral("Daten laden"));
    dialog.setDirectory(QStringFromPath(StartFolder(profile::kConfig, profile::kMarkFileDirectory)));
    dialog.setDefaultSuffix(QStringLiteral("ZMK"));
    if (const auto path = dialog.Run())
        ReadDataFile(*path);
}

void CMarkView::SaveDataCommand() {
    if (!m_conversion.m_pOutline)
        return;
    CZazuDuduFileDialog dialog(this, m_context, false);
    dialog.setWindowTitle(QStringLiteral("Daten speichern"));
    dialog.setDirectory(QStringFromPath(StartFolder(profile::kConfig, profile::kMarkFileDirectory)));
    dialog.setDefaultSuffix(QStringLiteral("ZMK"));
    if (!m_strFileName.empty())
        dialog.selectFile(QString::fromStdString(m_strFileName));
    const auto path = dialog.Run();
    if (!path)
        return;
    bool bWritten = false;
    {
        // The block ends the wait cursor before a message box can appear.
        const CWaitCursor wait;
        bWritten =
            DataFile::Write(*path, *m_conversion.m_pOutline, &m_conversion.m_binary, m_conversion.m_nMargin);
    }
    // After a failed write the modified flag, file name and title stay, so the work still counts
    // as unsaved.
    if (!bWritten) {
        m_context.m_prompter.MessageBox("Erzeugung der Datei fehlgeschlagen", PromptButtons::ok,
                                        PromptIcon::none);
        return;
    }
    m_bModified = false;
    m_strFileName = path->filename().string();
    SetTitle(DataTitle(*path));
}

void CMarkView::LoadImageCommand() {
    if (!ConfirmDiscard(Discard::loading))
        return;
    CMarkImageFileDialog dialog(this, m_context);
    dialog.setWindowTitle(QStringLiteral("Bilddatei laden"));
    dialog.setDirectory(QStringFromPath(StartFolder(profile::kInport, profile::kImageFileDirectory)));
    const auto path = dialog.Run();
    if (!path)
        return;
    // Draws the view at once instead of waiting for the event loop, which does not run while the
    // image is being read.
    viewport()->repaint();
    switch (LoadImageFile(*path)) {
    case imageFailed:
        m_context.m_prompter.MessageBox("Fehler beim Laden der Bilddatei", PromptButtons::ok,
                                        PromptIcon::none);
        break;
    case imageUnsupported:
        m_context.m_prompter.MessageBox("Nichtunterstützter Dateityp", PromptButtons::ok, PromptIcon::none);
        break;
    // Any result other than the two failures counts as loaded, and only then is the source
    // normalised and the view switched to it.
    default:
        m_conversion.m_source.NormalizeMono();
        SetMode(true, true);
        break;
    }
    const CDeviceSize doc = GetDocSize();
    ApplyZoom(100, ZoomMode::fixed, CPointD{doc.cx / 2.0, doc.cy / 2.0});
    SetTitle(std::string(kImageTitle));
}

// The clearing is handed over as a callback, so ReadImageFile decides when the old document goes.
int CMarkView::LoadImageFile(const std::filesystem::path& path) {
    return ReadImageFile(path, m_conversion.m_source, [this] {
        ClearAll();
        m_host.ShowImageButtons(true);
    });
}

// Puts a BMP file header before the block and lets the BMP reader decode it into m_source. Returns
// 1 on success and 0 if the file cannot be created, written or read.
int CMarkView::DecodeViaTempFile(const std::vector<uint8_t>& block) {
    // A name of its own in the system's temporary folder, so that running copies never meet; it
    // goes when the read is done, whatever came of it.
    CTempFile file;
    if (!file.Create("mark-received-"))
        return 0;
    {
        // The 14 bytes are the file header that the block lacks. The size is stored with its low
        // byte first: a block of 1000 bytes gives 1014, stored as F6 03 00 00. Header bytes not
        // listed below are zero.
        const uint32_t nFileSize = static_cast<uint32_t>(block.size() + 14);
        const uint8_t header[14] = {'B',
                                    'M',
                                    uint8_t(nFileSize),
                                    uint8_t(nFileSize >> 8),
                                    uint8_t(nFileSize >> 16),
                                    uint8_t(nFileSize >> 24)};
        std::ofstream out(file.GetPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(header), sizeof header);
        out.write(reinterpret_cast<const char*>(block.data()), std::streamsize(block.size()));
        // The flush brings out errors that buffering would hide, such as a full disk. The block
        // around the stream then closes the file before the reader opens it.
        if (!out.flush())
            return 0;
    }
    if (m_conversion.m_source.LoadBmpFile(file.GetPath().string()) != CDIB::loadOk)
        return 0;
    m_conversion.m_source.NormalizeMono();
    return 1;
}

// Fills the page from the profile and the current brushes, and takes values back only when the
// dialog is accepted; a cancelled dialog changes neither the profile nor the view's settings.
void CMarkView::Settings() {
    // The outline is erased while m_aBrush still has the sizes it was drawn with.
    ShowBrushAt(std::nullopt);
    CProfileStore& store = m_context.m_profile;
    CEnvSheet sheet(m_context.m_prompter, this);
    CEnvEtcPage& page = sheet.Page();
    page.m_nUndoCount =
        store.GetInt(ProfileScope::user, profile::kConfig, profile::kUndo, profile::kDefaultUndo);
    page.m_nBrushIndex = m_nBrush;
    page.m_brushSizes = m_aBrush;
    page.m_strDataDir =
        store.GetString(ProfileScope::user, profile::kConfig, profile::kMarkFileDirectory, "");
    page.m_strImageDir =
        store.GetString(ProfileScope::user, profile::kInport, profile::kImageFileDirectory, "");
    page.m_nUnit = store.GetInt(ProfileScope::user, profile::kConfig, profile::kInflateUnit, 0);
    page.m_nResolution =
        store.GetInt(ProfileScope::user, profile::kConfig, profile::kBaseDpi, profile::kDefaultBaseDpi);
    if (sheet.exec() != QDialog::Accepted)
        return;
    store.WriteInt(profile::kConfig, profile::kUndo, page.m_nUndoCount);
    m_aBrush = page.m_brushSizes;
    for (size_t i = 0; i < m_aBrush.size(); ++i) {
        // Each brush has a pair of keys, the width first and the height second.
        store.WriteInt(profile::kConfig, profile::kBrushKeys[i][0], m_aBrush[i].m_nWidth);
        store.WriteInt(profile::kConfig, profile::kBrushKeys[i][1], m_aBrush[i].m_nHeight);
    }
    store.WriteString(profile::kConfig, profile::kMarkFileDirectory, page.m_strDataDir);
    store.WriteString(profile::kInport, profile::kImageFileDirectory, page.m_strImageDir);
    // Read back from the store, so it must follow the write of the undo count above.
    m_nUndoDepth = store.GetInt(ProfileScope::user, profile::kConfig, profile::kUndo, profile::kDefaultUndo);
    store.WriteInt(profile::kConfig, profile::kInflateUnit, page.m_nUnit);
    store.WriteInt(profile::kConfig, profile::kBaseDpi, page.m_nResolution);
    // Told only after the unit is stored, so that a host reading the profile finds the new one.
    m_host.UnitChanged();
    // InsertAndExit passes this resolution to the result file.
    m_nBaseDpi = page.m_nResolution;
}

} // namespace mark

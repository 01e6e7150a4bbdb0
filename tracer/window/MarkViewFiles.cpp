// The tracing view's files: data files read and saved, images loaded, and the settings command.

#include "tracer/DataFile.h"
#include "tracer/window/EnvSheet.h"
#include "tracer/window/MarkFileDialog.h"
#include "tracer/window/MarkNames.h"
#include "tracer/window/MarkProfile.h"
#include "tracer/window/MarkView.h"
#include "tracer/window/WaitCursor.h"

namespace mark {

namespace {

constexpr const char* kDataFilter = "Datendatei (*.ZMK)|*.ZMK||";
constexpr const char* kImageFilter = "Bitmap (*.BMP)|*.BMP||";

// A data file's title: its name without its last four characters (the extension).
std::string DataTitle(const std::filesystem::path& path) {
    const std::string strName = path.filename().string();
    return strName.substr(0, strName.size() > 4 ? strName.size() - 4 : 0) + std::string(kDataTitleSuffix);
}

} // namespace

std::filesystem::path CMarkView::StartFolder(std::string_view section, std::string_view key) const {
    const std::string strFolder = m_context.m_profile.GetString(ProfileScope::user, section, key, "");
    return strFolder.empty() ? m_context.m_folders.m_documentsFolder : std::filesystem::path(strFolder);
}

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
            m_conversion.m_source.Copy(m_conversion.m_binary);
        }
        m_conversion.m_nMargin = content.nMargin;
        m_nMode = modeOutline;
        SetTitle(DataTitle(path));
    }
    FitZoom(FitKind::opening);
    ResetEditState();
    m_bModified = false;
    m_strFileName = path.filename().string();
    UpdateCursor();
    Repaint();
    // The buttons follow the mode, also when the file was refused.
    m_host.ShowImageButtons(m_nMode != modeOutline);
}

void CMarkView::LoadDataCommand() {
    if (!ConfirmDiscard(Discard::loading))
        return;
    const auto path = RunMarkFileDialog(this, {true,
                                               "Daten laden",
                                               StartFolder(profile::kConfig, profile::kMarkFileDirectory),
                                               kDataFilter,
                                               "ZMK",
                                               {}});
    if (path)
        ReadDataFile(*path);
}

void CMarkView::SaveDataCommand() {
    if (!m_conversion.m_pOutline)
        return;
    const auto path = RunMarkFileDialog(this, {false, "Daten speichern",
                                               StartFolder(profile::kConfig, profile::kMarkFileDirectory),
                                               kDataFilter, "ZMK", QString::fromStdString(m_strFileName)});
    if (!path)
        return;
    bool bWritten = false;
    {
        const CWaitCursor wait;
        bWritten =
            DataFile::Write(*path, *m_conversion.m_pOutline, &m_conversion.m_binary, m_conversion.m_nMargin);
    }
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
    const auto path = RunMarkFileDialog(this, {true,
                                               "Bilddatei laden",
                                               StartFolder(profile::kInport, profile::kImageFileDirectory),
                                               kImageFilter,
                                               {},
                                               {}});
    if (!path)
        return;
    viewport()->repaint();
    if (LoadImageFile(*path) == 0) {
        m_context.m_prompter.MessageBox("Fehler beim Laden der Bilddatei", PromptButtons::ok,
                                        PromptIcon::none);
    } else {
        m_conversion.m_source.NormalizeMono();
        SetMode(true, true);
    }
    const CDeviceSize doc = GetDocSize();
    ApplyZoom(100, ZoomMode::fixed, CPointD{doc.cx / 2.0, doc.cy / 2.0});
    SetTitle(std::string(kImageTitle));
}

int CMarkView::LoadImageFile(const std::filesystem::path& path) {
    ClearAll();
    m_host.ShowImageButtons(true);
    if (m_conversion.m_source.LoadBmpFile(path.string()) != CDIB::loadOk) {
        m_conversion.m_source.Free();
        return 0;
    }
    return 1;
}

void CMarkView::Settings() {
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
        store.WriteInt(profile::kConfig, profile::kBrushKeys[i][0], m_aBrush[i].m_nWidth);
        store.WriteInt(profile::kConfig, profile::kBrushKeys[i][1], m_aBrush[i].m_nHeight);
    }
    store.WriteString(profile::kConfig, profile::kMarkFileDirectory, page.m_strDataDir);
    store.WriteString(profile::kInport, profile::kImageFileDirectory, page.m_strImageDir);
    m_nUndoDepth = store.GetInt(ProfileScope::user, profile::kConfig, profile::kUndo, profile::kDefaultUndo);
    store.WriteInt(profile::kConfig, profile::kInflateUnit, page.m_nUnit);
    store.WriteInt(profile::kConfig, profile::kBaseDpi, page.m_nResolution);
    m_host.UnitChanged();
    m_nBaseDpi = page.m_nResolution;
}

} // namespace mark

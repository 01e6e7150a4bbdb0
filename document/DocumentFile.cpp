#include "document/DocumentFile.h"

#include "common/FileException.h"
#include "common/MemoryException.h"
#include "common/SettingsContext.h"
#include "document/DocFileHeader.h"
#include "document/DocStringIds.h"
#include "document/FileExtension.h"
#include "document/RegMarkAdaptation.h"
#include "model/DocFile.h"
#include "model/DrawObject.h"
#include "model/DrawPage.h"
#include "model/EllipseObject.h"
#include "model/LayerList.h"
#include "model/StoredFields.h"
#include "model/TextObject.h"
#include "output/JobSettings.h"
#include "platform/FileProgress.h"
#include "platform/ProgressSink.h"
#include "platform/ReplacementFile.h"

#include <algorithm>
#include <array>
#include <new>

namespace {

// Of the second header block the load needs the length of the plot data to skip and the flag that
// the body after it is scrambled.
void ReadSecondBlock(CDocFile& file) {
    int32_t nSkip = 0;
    file.ReadDword(nSkip);
    std::array<uint8_t, 32> beforeFlag;
    file.ReadBytes(beforeFlag.data(), beforeFlag.size());
    int nScramble = 0;
    file.ReadByte(nScramble);
    std::array<uint8_t, CDocFileHeader::kSize - 37> rest;
    file.ReadBytes(rest.data(), rest.size());
    // A skip backwards or past the end is damage, not a file error of the system.
    const uint64_t nPos = file.GetPosition();
    const uint64_t nLength = file.GetLength();
    if (nSkip < 0 || static_cast<uint64_t>(nSkip) > nLength - std::min(nPos, nLength))
        ThrowFormatError();
    file.Seek(nSkip, CDocFile::current);
    file.m_bScramble = nScramble != 0;
}

void ReadBody(CDocFile& file, bool bAnyKind, bool& bNewer, CLayerList& layers, CDrawPage& page,
              CJobSettings& jobSettings, CProgressSink& progress) {
    CDocFileHeader header;
    header.Read(file);
    if (header.IsNewerVersion()) {
        bNewer = true;
        ThrowFormatError();
    }
    if (!bAnyKind && !header.HasKnownKind())
        ThrowFormatError();
    if (header.HasSecondBlock())
        ReadSecondBlock(file);
    layers.Read(file);
    page.ReadObjects(file, progress);
    jobSettings.Read(file);
}

// What the stored form leaves out: a text's measure and layout, the bounds, the rotation that
// follows the frame and an ellipse's arc box. A text that is no outline is never cut.
void UpdateLoadedObjects(CDrawPage& page) {
    for (const auto& pObject : page.m_objects) {
        auto* pText = dynamic_cast<CTextObject*>(pObject.get());
        if (pText)
            pText->MeasureText();
        pObject->RecalcBounds();
        pObject->UpdateRotationFromFrame();
        if (auto* pEllipse = dynamic_cast<CEllipseObject*>(pObject.get()))
            pEllipse->CalcArcFrom3Points();
        if (pText) {
            pText->LayoutGlyphs();
            if (!pText->m_bOutline)
                pText->m_bOutput = false;
        }
    }
}

// The result of the exception being handled: the kind of a file error, memory, or else a cancel, a
// newer version, a rejected paper size or damage.
DocLoadResult ResultOfLoadException(bool bNewer, bool bPaperSizeRejected) {
    try {
        throw;
    } catch (const CFileException& e) {
        return e.m_cause == CFileException::fileNotFound ? DocLoadResult::notFound : DocLoadResult::readError;
    } catch (const CMemoryException&) {
        return DocLoadResult::outOfMemory;
    } catch (const std::bad_alloc&) {
        return DocLoadResult::outOfMemory;
    } catch (...) {
        return CurrentProgressSink().IsCancelled() ? DocLoadResult::cancelled
               : bNewer                            ? DocLoadResult::newerVersion
               : bPaperSizeRejected                ? DocLoadResult::paperSizeRejected
                                                   : DocLoadResult::formatError;
    }
}

} // namespace

DocLoadResult LoadDocument(const std::string& strPath, CLayerList& layers, CDrawPage& page,
                           CJobSettings& jobSettings, int nUnit) {
    if (CurrentProgressSink().IsCancelled())
        return DocLoadResult::cancelled;
    // Templates and condition sheets are read whatever kind their header gives.
    const bool bAnyKind = HasExtension(strPath, kIdsZvtExtension) || HasExtension(strPath, kIdsConExtension);

    CDocFile file;
    CFileException openError;
    if (!file.Open(strPath, CDocFile::modeRead, &openError))
        return openError.m_cause == CFileException::fileNotFound ? DocLoadResult::notFound
                                                                 : DocLoadResult::readError;
    bool bNewer = false;
    DocLoadResult result = DocLoadResult::loaded;
    try {
        CFileProgress progress(CurrentProgressSink(), kIdsLoadingFile, strPath, file.GetLength());
        ReadBody(file, bAnyKind, bNewer, layers, page, jobSettings, CurrentProgressSink());
    } catch (...) {
        result = ResultOfLoadException(bNewer, file.m_bPaperSizeRejected);
    }
    file.Abort();
    if (CurrentProgressSink().IsCancelled())
        return DocLoadResult::cancelled;
    if (result != DocLoadResult::loaded)
        return result;
    try {
        UpdateLoadedObjects(page);
        AdaptRegMarksToModel(jobSettings.m_regMarks, GetSettingsContext().m_nPlotterModel, nUnit);
    } catch (...) {
        return ResultOfLoadException(false, false);
    }
    return DocLoadResult::loaded;
}

DocSaveResult SaveDocument(const std::string& strPath, const CLayerList& layers, const CDrawPage& page,
                           CJobSettings& jobSettings) {
    CReplacementFile replacement;
    CDocFile file;
    if (!replacement.Create(strPath) || !file.Open(replacement.GetTempPath().string(), CDocFile::modeWrite))
        return DocSaveResult::cannotCreate;
    DocSaveResult result = DocSaveResult::saved;
    try {
        CFileProgress progress(CurrentProgressSink(), kIdsWritingFile, strPath, page.m_objects.size());
        CDocFileHeader::MakeCurrent().Write(file);
        layers.Write(file);
        page.WriteObjects(file, CurrentProgressSink());
        jobSettings.Write(file);
        file.Close();
    } catch (const CMemoryException&) {
        result = DocSaveResult::outOfMemory;
    } catch (const std::bad_alloc&) {
        result = DocSaveResult::outOfMemory;
    } catch (...) {
        result = DocSaveResult::writeFailed;
    }
    if (result == DocSaveResult::saved && !replacement.Commit())
        result = DocSaveResult::writeFailed;
    if (result != DocSaveResult::saved)
        file.Abort();
    return result;
}

/*
 * Saves a document as a memory-card file in three steps: the document and its plot data go to two
 * temporary files, which JoinCardFile then merges into the target. Each step runs only if the one
 * before succeeded, so the target is not touched until both parts exist.
 */
#include "document/CardFile.h"

#include "common/MemoryException.h"
#include "document/CardFileJoiner.h"
#include "document/DocumentFile.h"
#include "document/KELMORNDoc.h"
#include "document/PlotterOutput.h"
#include "platform/TempFile.h"

#include <new>

namespace {

constexpr std::string_view kTempPrefix = "KZT";

} // namespace

bool CutsFromCard(int nModel) {
    return (nModel >= 103 && nModel <= 106) || nModel == 204 || nModel == 205;
}

DocSaveResult SaveCardFile(const std::string& strPath, CKELMORNDoc& doc, CPlotterOutput& output) {
    CTempFile docFile;
    CTempFile plotFile;
    if (!docFile.Create(kTempPrefix) || !plotFile.Create(kTempPrefix))
        return DocSaveResult::writeFailed;
    // Running out of memory while saving, preparing or plotting has its own result. An exception
    // during the merge itself is already turned into `writeFailed` by JoinCardFile.
    try {
        const DocSaveResult saved =
            SaveDocument(docFile.GetPath().string(), doc.m_layers, doc.m_page, doc.m_jobSettings);
        if (saved != DocSaveResult::saved)
            return saved;
        doc.PrepareCutPaths();
        if (!output.OutputToCard(plotFile.GetPath()))
            return DocSaveResult::writeFailed;
        return JoinCardFile(strPath, docFile.GetPath().string(), plotFile.GetPath().string(), doc.m_page,
                            doc.m_jobSettings);
    } catch (const CMemoryException&) {
        return DocSaveResult::outOfMemory;
    } catch (const std::bad_alloc&) {
        return DocSaveResult::outOfMemory;
    } catch (...) {
        return DocSaveResult::writeFailed;
    }
}

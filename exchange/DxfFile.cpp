/*
 * Reads a DXF file group by group into the layers and the page, then settles what depends on the
 * whole file. ReadLine cuts the text into lines, ReadGroup pairs them into m_nGroupCode and
 * m_szValue, and the section readers work on that one current group, which the next read
 * overwrites. Failures while reading travel as exceptions and become a result number in ImportDxf.
 * Objects are settled only after a read that reached (0, "EOF").
 */
#include "exchange/DxfFile.h"

#include "common/FileException.h"
#include "common/MemoryException.h"
#include "common/NotSupportedException.h"
#include "exchange/DxfNumbers.h"
#include "exchange/DxfPagePass.h"
#include "model/DrawPage.h"
#include "model/LayerList.h"
#include "platform/FileProgress.h"
#include "platform/ProgressSink.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <optional>

namespace {

constexpr uint32_t kIdsLoadingFile = 1206; // "Loading file %s (Press ESC key to cancel)"

// Call it only from inside a catch block: the bare throw raises the current exception again to
// sort it by type, and with none active it would terminate the program.
int32_t ResultOfImportException() {
    try {
        throw;
    } catch (const CFileException& e) {
        return e.m_cause == CFileException::fileNotFound ? dxfNotFound : dxfFileError;
    } catch (const CMemoryException&) {
        return dxfOutOfMemory;
    } catch (const std::bad_alloc&) {
        return dxfOutOfMemory;
    } catch (...) {
        // ReadGroup raises the same exception for a user abort and for a bad code line, so the
        // sink decides which of the two it was.
        return CurrentProgressSink().IsCancelled() ? dxfCancelled : dxfFormatError;
    }
}

bool IsCodeCharacter(char c) {
    return c == ' ' || c == '-' || (c >= '0' && c <= '9');
}

} // namespace

bool CDxfFile::ReadLine(char* pBuf, size_t nSize) {
    size_t n = 0;
    bool bAny = false;
    char c = 0;
    while (Read(&c, 1) == 1) {
        bAny = true;
        if (c == '\n')
            break;
        if (c == '\r') {
            // A CR makes the reader look one byte ahead. If that byte is not LF it goes back, and
            // m_bLoneCR stops later CRs from looking ahead.
            if (!m_bLoneCR) {
                char cNext = 0;
                if (Read(&cNext, 1) == 1 && cNext != '\n') {
                    Seek(-1, current);
                    m_bLoneCR = true;
                }
            }
            break;
        }
        if (n == nSize - 1) {
            // The rest of a longer line is the next line; a line that fills the buffer exactly
            // still ends at its own line end.
            Seek(-1, current);
            break;
        }
        pBuf[n++] = c;
    }
    pBuf[n] = '\0';
    // An empty line counts as read, so a blank value is not taken for the end of the file.
    return bAny;
}

bool CDxfFile::ReadGroup() {
    CProgressSink& sink = CurrentProgressSink();
    sink.Pump();
    if (sink.IsCancelled())
        throw CNotSupportedException();
    char szCode[kValueSize];
    if (!ReadLine(szCode, sizeof szCode))
        return false;
    for (const char* p = szCode; *p != '\0'; ++p)
        if (!IsCodeCharacter(*p))
            throw CNotSupportedException();
    m_nGroupCode = ParseDxfInt(szCode);
    return ReadLine(m_szValue, sizeof m_szValue);
}

bool CDxfFile::IsGroup(int32_t nCode, const char* pszValue) const {
    return m_nGroupCode == nCode && std::strcmp(m_szValue, pszValue) == 0;
}

double CDxfFile::ValueAsDouble() const {
    const std::optional<double> value = ParseDxfDouble(m_szValue);
    if (!value)
        throw CNotSupportedException();
    return *value;
}

int32_t CDxfFile::ValueAsInt() const {
    return ParseDxfInt(m_szValue);
}

std::string CDxfFile::ValueAsLayerName() const {
    return std::string(m_szValue, std::min(std::strlen(m_szValue), kMaxLayerName));
}

void CDxfFile::ShowPosition() {
    CurrentProgressSink().SetPos(static_cast<int>(std::min<uint64_t>(GetPosition(), INT_MAX)));
}

int32_t CDxfFile::ImportDxf(const std::string& strPath, CLayerList& layers, CDrawPage& page) {
    if (CurrentProgressSink().IsCancelled())
        return dxfCancelled;
    CFileException openError;
    if (!Open(strPath, modeRead, &openError))
        return openError.m_cause == CFileException::fileNotFound ? dxfNotFound : dxfFileError;

    int32_t nResult = dxfLoaded;
    try {
        const CFileProgress progress(CurrentProgressSink(), kIdsLoadingFile, strPath, GetLength());
        bool bEnded = false;
        bool bMore = ReadGroup();
        while (bMore) {
            if (IsGroup(0, "EOF")) {
                bEnded = true;
                break;
            }
            // A section is known by its name group alone. The section readers consume everything
            // through ENDSEC, so code 2 groups inside a section do not reach this test.
            if (m_nGroupCode == 2) {
                bool bSectionEnded = false;
                if (std::strcmp(m_szValue, "HEADER") == 0) {
                    bSectionEnded = ReadHeaderSection(page);
                } else if (std::strcmp(m_szValue, "TABLES") == 0) {
                    bSectionEnded = ReadTablesSection(layers);
                } else if (std::strcmp(m_szValue, "ENTITIES") == 0) {
                    bSectionEnded = ReadEntitiesSection(page);
                } else {
                    // The flag keeps ReadGroup's last answer: true when the loop stopped at
                    // ENDSEC, false when the file ended first, which leaves bEnded false and
                    // raises the exception below.
                    while ((bSectionEnded = ReadGroup()) && !IsSectionEnd())
                        ShowPosition();
                }
                if (!bSectionEnded)
                    break;
            }
            ShowPosition();
            bMore = ReadGroup();
        }
        if (!bEnded)
            throw CNotSupportedException();
    } catch (...) {
        nResult = ResultOfImportException();
    }
    Abort();
    // An abort noticed by now wins over a finished load and over an error.
    if (CurrentProgressSink().IsCancelled())
        return dxfCancelled;
    if (nResult != dxfLoaded)
        return nResult;
    if (page.m_objects.empty())
        return dxfNoValidData;
    try {
        // The default layer must be there before objects look up their layer, and bounds must be
        // settled before the extents, which may be built from them.
        layers.AddDefaultLayerIfEmpty();
        SettleImportedObjects(layers, page);
        SettlePageExtents(page);
    } catch (...) {
        return ResultOfImportException();
    }
    return dxfLoaded;
}

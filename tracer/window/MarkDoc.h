#pragma once
// mark's document: it holds no data of its own (the view holds the job), only the data file that
// the framework's open paths hand over, to be read once the window is up.

#include "platform/qt/Document.h"

#include <filesystem>
#include <functional>

namespace mark {

class CMarkDoc : public CDocument {
public:
    // onPending: told when a data file waits to be read.
    explicit CMarkDoc(std::function<void()> onPending) : m_onPending(std::move(onPending)) {}

    bool OnNewDocument() override { return true; }
    // Keeps the path for later and reports success without reading anything.
    bool OnOpenDocument(const std::filesystem::path& path) override;
    bool SaveModified() override { return true; }

    // The waiting data file, which no longer waits; empty when none.
    std::filesystem::path TakePendingDataFile();

private:
    std::function<void()> m_onPending;
    std::filesystem::path m_pendingDataFile;
};

} // namespace mark

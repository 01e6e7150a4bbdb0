/*
 * Receives images from the design program and sends the result path back over one local socket. A
 * poke names a shared block; OnPoke reads it, keeps the image and runs the callback, after which
 * TakePendingImage hands it over once. Nothing arrives before Start has made the server listen.
 */
#include "tracer/window/MarkExchange.h"

#include "platform/RuntimeFolder.h"
#include "platform/SharedImageBlock.h"
#include "platform/TracingLink.h"

#include <algorithm>
#include <unistd.h>

namespace mark {

namespace {

constexpr int kSendTimeoutMs = 3000;

} // namespace

// The handlers capture this; m_server is declared last, so it is destroyed first and the members
// they use outlive it.
CMarkExchange::CMarkExchange(std::function<void()> onImage)
    : m_onImage(std::move(onImage)),
      m_server(
          {[](const std::string& strService, const std::string& strTopic) {
               return strService == kTracingName && strTopic == kTracingName;
           },
           {},
           [this](const std::string&, uint32_t, const std::vector<uint8_t>& data) { return OnPoke(data); },
           [](bool, const std::string&, uint32_t) { return true; },
           {}}) {}

bool CMarkExchange::Start() {
    const std::filesystem::path folder = UserRuntimeFolder(kTracingName);
    if (folder.empty())
        return false;
    const std::filesystem::path socketFile = folder / std::to_string(::getpid());
    if (!m_server.Listen(socketFile))
        return false;
    m_socketFile = socketFile;
    return true;
}

bool CMarkExchange::IsAwaitingResult() const {
    return m_server.IsAdvising(std::string(kTracingName), kTextFormat);
}

std::optional<std::vector<uint8_t>> CMarkExchange::TakePendingImage() {
    std::optional<std::vector<uint8_t>> image = std::move(m_pendingImage);
    // A moved-from optional still holds a value, so without the reset a second call would return
    // an empty image.
    m_pendingImage.reset();
    return image;
}

bool CMarkExchange::SendResultPath(const std::string& strPath) {
    // A path of 260 bytes still passes and goes out as 261 with its zero.
    if (strPath.empty() || strPath.size() > kMaxResultPath || strPath.find('\0') != std::string::npos)
        return false;
    std::vector<uint8_t> data(strPath.begin(), strPath.end());
    data.push_back(0);
    return m_server.PostAdvise(std::string(kTracingName), kTextFormat, data, kSendTimeoutMs);
}

// The data is the block's name with its terminating zero. A poke that brings no image is not
// processed, so that the design program learns of it.
bool CMarkExchange::OnPoke(const std::vector<uint8_t>& data) {
    if (data.empty())
        return false;
    const auto itEnd = std::find(data.begin(), data.end(), uint8_t{0});
    std::optional<std::vector<uint8_t>> image = ReadSharedImageBlock(std::string(data.begin(), itEnd));
    if (!image || image->empty())
        return false;
    // Stored before the callback runs, which may take it at once.
    m_pendingImage = std::move(image);
    if (m_onImage)
        m_onImage();
    return true;
}

} // namespace mark

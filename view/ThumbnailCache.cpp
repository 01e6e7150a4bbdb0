/*
 * Keeps one small PNG per file on disk, with the file's stamp (URI, times and size) written into
 * the PNG's text keys. The stamp from StampOf is the key to both Find and the two store methods:
 * its URI gives the entry's name, and Matches compares the rest with the texts that Store wrote.
 * Store encodes in memory, writes a temporary file and renames it over the entry, so a reader
 * running beside it meets a complete file, old or new. Failures to read or write end quietly as a
 * missing entry.
 */
#include "view/ThumbnailCache.h"

#include "platform/WholeFile.h"
#include "platform/XdgFolders.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace {

// Matches compares this with the text in each entry, so changing it puts all earlier pictures and
// refusals out of use at once.
constexpr const char* kRenderVersion = "1";
constexpr const char* kSoftware = "VOLTARI";

// The keys of the layout, then the program's own.
constexpr const char* kKeyUri = "Thumb::URI";
constexpr const char* kKeyMTime = "Thumb::MTime";
constexpr const char* kKeySize = "Thumb::Size";
constexpr const char* kKeySoftware = "Software";
constexpr const char* kKeyMTimeNs = "X-Voltari::MTimeNs";
constexpr const char* kKeyPlotterModel = "X-Voltari::PlotterModel";
constexpr const char* kKeyRenderVersion = "X-Voltari::RenderVersion";

constexpr const char* kPictures = "normal";
constexpr const char* kRefusals = "fail";

// Bytes a path may hold unescaped: the unreserved characters, the sub-delimiters, ':', '@' and '/'.
bool KeepsInUri(unsigned char c) {
    // Bytes from 0x80 up match nothing here, so a UTF-8 letter is escaped byte by byte: C3 A9
    // becomes %C3%A9. '%' itself is not in the list and becomes %25, which keeps different paths
    // apart.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("-._~!$&'()*+,;=:@/").find(static_cast<char>(c)) != std::string_view::npos;
}

QString Text(const std::string& str) {
    return QString::fromStdString(str);
}

// Makes missing parents first, by recursion; folders that exist keep their mode. The comparison
// with parent_path stops the recursion at the root, which is its own parent.
bool MakeFolder0700(const std::filesystem::path& folder) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec))
        return true;
    if (folder.has_parent_path() && folder.parent_path() != folder && !MakeFolder0700(folder.parent_path()))
        return false;
    // EEXIST counts as success because another thread or process may make the folder between the
    // check above and this call.
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// A write may take fewer bytes than asked, so the loop goes on from where it stopped. An
// interrupted call is repeated; a result of 0 is a failure, or the loop would never end.
bool WriteAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype nLeft = bytes.size();
    while (nLeft > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(nLeft));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        nLeft -= n;
    }
    return true;
}

uint32_t BigEndian32(const unsigned char* p) {
    // Each byte is widened before its shift: as a plain int, a first byte of 0x80 or more would
    // overflow into the sign. The bytes 00 00 01 02 give 258.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Every chunk is whole and agrees with its check sum, up to the closing IEND: QImage passes over
// damaged chunks it can do without, which would keep a damaged entry in use.
bool IsIntactPng(const std::string& bytes) {
    static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0)
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // A chunk is 12 bytes (length, type and check sum) plus its data. nAt never passes the size,
    // so the subtraction cannot wrap.
    for (size_t nAt = sizeof kSignature; bytes.size() - nAt >= 12;) {
        const uint32_t nLength = BigEndian32(p + nAt);
        // Comparing with the bytes that remain, instead of adding to nLength, keeps a huge length
        // from overflowing and leading past the buffer.
        if (nLength > bytes.size() - nAt - 12)
            return false;
        // The check sum covers the type and the data but not the length, hence the start at 4 and
        // the 4 extra bytes.
        if (crc32(0, p + nAt + 4, nLength + 4) != BigEndian32(p + nAt + 8 + nLength))
            return false;
        const bool bEnd = std::memcmp(p + nAt + 4, "IEND", 4) == 0;
        nAt += 12 + size_t(nLength);
        // Bytes after IEND count as damage too. Data that runs out before an IEND leaves the loop
        // and fails.
        if (bEnd)
            return nAt == bytes.size();
    }
    return false;
}

// The entry of the file; a null image when it is missing or damaged.
QImage ReadEntry(const std::filesystem::path& file) {
    std::string bytes;
    if (ReadWholeFile(file, bytes) != WholeFileRead::ok || !IsIntactPng(bytes))
        return {};
    return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()),
                            "PNG");
}

} // namespace

std::filesystem::path CThumbnailCache::DefaultFolder() {
    return XdgCacheHome() / "Quorvane" / "Voltari" / "thumbnails";
}

std::optional<CThumbnailCache::CStamp> CThumbnailCache::StampOf(const std::filesystem::path& file) {
    // stat follows links: a link is stamped with its target's time and size, but under the link's
    // own URI.
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        return std::nullopt;
    CStamp stamp;
    stamp.m_strUri = FileUri(file);
    stamp.m_nMTime = info.st_mtim.tv_sec;
    // The whole time in nanoseconds, not just the fraction: 5 s and 20 ns give 5000000020. It
    // tells apart two changes within one second.
    stamp.m_nMTimeNs = int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.m_nSize = static_cast<uint64_t>(info.st_size);
    return stamp;
}

std::string CThumbnailCache::FileUri(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(file, ec).lexically_normal();
    std::string strUri = "file://";
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : (ec ? file : absolute).string()) {
        const auto b = static_cast<unsigned char>(c);
        if (KeepsInUri(b)) {
            strUri += c;
        } else {
            strUri += '%';
            strUri += kHex[b >> 4];
            strUri += kHex[b & 0xF];
        }
    }
    return strUri;
}

std::string CThumbnailCache::EntryName(const std::string& strUri) {
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(strUri), QCryptographicHash::Md5).toHex();
    return digest.toStdString() + ".png";
}

CThumbnailCache::CThumbnailCache(std::filesystem::path folder) : m_folder(std::move(folder)) {}

// The URI is compared although the entry's name comes from it, so two URIs with the same digest
// cannot take each other's picture. A missing key reads as empty text and equals none of the
// numbers.
bool CThumbnailCache::Matches(const QImage& entry, const CStamp& stamp) const {
    return !entry.isNull() && entry.text(kKeyUri) == Text(stamp.m_strUri) &&
           entry.text(kKeyMTime) == QString::number(stamp.m_nMTime) &&
           entry.text(kKeySize) == QString::number(stamp.m_nSize) &&
           entry.text(kKeyMTimeNs) == QString::number(stamp.m_nMTimeNs) &&
           entry.text(kKeyRenderVersion) == QLatin1String(kRenderVersion);
}

// Leaves picture untouched unless it returns EntryKind::picture. A picture made for another model
// is passed over, and the search goes on to the refusals, where the model plays no part.
CThumbnailCache::EntryKind CThumbnailCache::Find(const CStamp& stamp, int nPlotterModel,
                                                 QImage& picture) const {
    const std::string strName = EntryName(stamp.m_strUri);
    const QImage entry = ReadEntry(m_folder / kPictures / strName);
    if (Matches(entry, stamp)) {
        const QString strModel = entry.text(kKeyPlotterModel);
        if (strModel.isEmpty() || strModel == QString::number(nPlotterModel)) {
            picture = entry.convertToFormat(QImage::Format_RGB32);
            return EntryKind::picture;
        }
    }
    return Matches(ReadEntry(m_folder / kRefusals / strName), stamp) ? EntryKind::refused : EntryKind::none;
}

// The copy shares its pixels with the caller's image until setText detaches it, so the caller's
// image gets no keys. Without a model no model key is added, and Find then accepts the entry for
// every model.
void CThumbnailCache::StorePicture(const CStamp& stamp, const QImage& picture,
                                   std::optional<int> plotterModel) {
    QImage entry = picture;
    if (plotterModel)
        entry.setText(kKeyPlotterModel, QString::number(*plotterModel));
    Store(kPictures, stamp, std::move(entry));
}

void CThumbnailCache::StoreRefusal(const CStamp& stamp) {
    QImage marker(1, 1, QImage::Format_RGB32);
    marker.fill(Qt::white);
    Store(kRefusals, stamp, std::move(marker));
}

bool CThumbnailCache::MakeFolders() {
    // Threads that arrive together wait here for the first one, then read its result. A failure is
    // kept for the life of the object, so later stores give up at once.
    std::call_once(m_madeOnce, [this] {
        m_bFoldersMade = MakeFolder0700(m_folder / kPictures) && MakeFolder0700(m_folder / kRefusals);
    });
    return m_bFoldersMade;
}

void CThumbnailCache::Store(const std::filesystem::path& subFolder, const CStamp& stamp, QImage entry) {
    if (!MakeFolders())
        return;
    entry.setText(kKeyUri, Text(stamp.m_strUri));
    entry.setText(kKeyMTime, QString::number(stamp.m_nMTime));
    entry.setText(kKeySize, QString::number(stamp.m_nSize));
    entry.setText(kKeySoftware, QLatin1String(kSoftware));
    entry.setText(kKeyMTimeNs, QString::number(stamp.m_nMTimeNs));
    entry.setText(kKeyRenderVersion, QLatin1String(kRenderVersion));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!entry.save(&buffer, "PNG"))
        return;
    const std::filesystem::path target = m_folder / subFolder / EntryName(stamp.m_strUri);
    // The temporary file lies beside the target because a rename cannot cross file systems.
    // mkstemp replaces the X's in place, so it needs a writable buffer that ends in a null.
    std::string strTemp = target.string() + ".XXXXXX";
    std::vector<char> name(strTemp.begin(), strTemp.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return;
    const bool bWritten = WriteAll(fd, bytes);
    // close comes first in the condition so that it runs even after a failed write; otherwise the
    // descriptor would leak. Any failure removes the temporary file and leaves an older entry as
    // it was.
    if (::close(fd) != 0 || !bWritten || std::rename(name.data(), target.c_str()) != 0)
        ::unlink(name.data());
}

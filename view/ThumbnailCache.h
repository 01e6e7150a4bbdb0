#pragma once
// The thumbnails of earlier scans, kept in the freedesktop layout in a folder of the program's own
// (the pictures are the grid's, with their silver bands and the marks of the current plotter model,
// and DXF files would clash with other thumbnailers): normal/<md5 of the file's URI>.png for a
// picture, fail/<same>.png (one pixel) for a file the loaders refused. Each names the file, its time
// and size, and the renderer's version; an entry that does not match the file now, or that cannot
// be read, is not used. Entries are written to a temporary name and renamed. A cache that cannot be
// written is left alone without a word. Safe to use from several threads at once.

#include <QImage>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

class CThumbnailCache {
public:
    // What a file is now, as an entry records it.
    struct CStamp {
        std::string m_strUri;
        int64_t m_nMTime = 0;   // seconds
        int64_t m_nMTimeNs = 0; // nanoseconds
        uint64_t m_nSize = 0;
    };
    enum class EntryKind { none, picture, refused };

    // $XDG_CACHE_HOME/Quorvane/Voltari/thumbnails.
    static std::filesystem::path DefaultFolder();
    // Nothing when the file cannot be looked at.
    static std::optional<CStamp> StampOf(const std::filesystem::path& file);
    // The file's URI as the layout names it: "file://" and the absolute path, percent-encoded.
    static std::string FileUri(const std::filesystem::path& file);
    // The entry's file name: the md5 of the URI in hexadecimal, and ".png".
    static std::string EntryName(const std::string& strUri);

    explicit CThumbnailCache(std::filesystem::path folder = DefaultFolder());

    const std::filesystem::path& GetFolder() const { return m_folder; }

    // The current entry of the file: a picture (then in picture) made with the plotter model, when
    // its marks follow the model, or the refusal.
    EntryKind Find(const CStamp& stamp, int nPlotterModel, QImage& picture) const;
    // A picture, marked with the plotter model when its marks follow it.
    void StorePicture(const CStamp& stamp, const QImage& picture, std::optional<int> plotterModel);
    void StoreRefusal(const CStamp& stamp);

private:
    bool Matches(const QImage& entry, const CStamp& stamp) const;
    void Store(const std::filesystem::path& subFolder, const CStamp& stamp, QImage entry);
    // Makes the folders (mode 0700) once; false when they cannot be made.
    bool MakeFolders();

    std::filesystem::path m_folder;
    std::once_flag m_madeOnce;
    bool m_bFoldersMade = false;
};

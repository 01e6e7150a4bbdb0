#pragma once
// The readers of mark's image files, chosen by the name's last four characters in capitals:
// metafiles are not read, Photo CD pictures by the Photo CD reader, GIF, TIFF and JPEG files by the
// image import library, anything else as a BMP file. The image view and the image dialog's preview
// read through it alike.

#include <filesystem>
#include <functional>

class CDIB;

namespace mark {

enum ImageFileResult { imageUnsupported = -1, imageFailed = 0, imageLoaded = 1 };

// Reads the file into the holder. beforeTaking runs once a picture is there to take, or before the
// BMP reader starts; a reader that fails before leaves the holder and everything else as it was.
int ReadImageFile(const std::filesystem::path& path, CDIB& dib, const std::function<void()>& beforeTaking);

} // namespace mark

#pragma once
// The Photo CD reader: the Base picture (768 x 512) of an image pac as a 24-bit packed bitmap, its
// quarter turns undone. The only resolution and output kind it knows are the ones the program asks
// for: the Base one (3) as 24-bit colour (13).

#include <cstdint>
#include <filesystem>
#include <vector>

class CPCD {
public:
    enum Result { ok = 0, noMemory = 1, unreadable = 2, noImagePac = 3, notAvailable = 4, other = 5 };
    static constexpr int kBaseResolution = 3;
    static constexpr int kFormat24Bit = 13;
    static constexpr int32_t kBaseWidth = 768;
    static constexpr int32_t kBaseHeight = 512;

    // The picture in image, which stays empty unless the result is ok.
    static int Load(const std::filesystem::path& path, int nResolution, int nFormat,
                    std::vector<uint8_t>& image);
};

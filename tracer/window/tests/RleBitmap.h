#pragma once
// A BMP file in run-length-coded 8 bits (a blue bar on white, drawn by ImageMagick): a bitmap that
// the image holder refuses as it stands and reads only as a file.

#include "platform/tests/ToolRun.h"

#include <string>

inline bool WriteRleBitmap(const std::string& strPath) {
    return RunTool({"convert", "-size", "64x40", "xc:white", "-fill", "#3050A0", "-draw",
                    "rectangle 10,8 50,30", "-colors", "16", "-type", "palette", "-compress", "RLE",
                    "BMP3:" + strPath})
               .m_nExitCode == 0;
}

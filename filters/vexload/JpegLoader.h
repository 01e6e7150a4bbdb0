#pragma once
// The JPEG driver around the system's libjpeg: grey files as 8 bits with a grey ramp, the others
// as 24-bit RGB, the JFIF density as the resolution.

struct DibBlock;

// The library's result code.
int LoadJpegFile(const char* pszPath, DibBlock& out);

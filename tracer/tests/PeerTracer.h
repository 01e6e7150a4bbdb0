#pragma once
// Reading the outside tracer's results: the area its rendered picture covers, and the segments and
// subpaths of its SVG paths.

#include "platform/tests/FileBytes.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>

// The peer's result rendered without gamma: the sum of darkness is the enclosed area.
inline double PeerArea(const std::string& strPgm) {
    const auto bytes = ReadFileBytes(strPgm);
    // The header's words, with comment lines left out.
    std::istringstream header(
        std::string(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), 512)));
    std::string magic, line, words;
    std::getline(header, magic);
    while (std::getline(header, line) && std::count(words.begin(), words.end(), ' ') < 3)
        if (!line.starts_with("#"))
            words += line + " ";
    std::istringstream values(words);
    int w = 0, h = 0, nMax = 0;
    values >> w >> h >> nMax;
    const size_t nPixels = static_cast<size_t>(w) * h;
    double nArea = 0;
    for (size_t i = bytes.size() - nPixels; i < bytes.size(); ++i)
        nArea += (nMax - bytes[i]) / double(nMax);
    return nArea;
}

// Segments of the peer's paths: six numbers a curve, two a line.
inline int PeerSegments(const std::string& strSvg) {
    const auto bytes = ReadFileBytes(strSvg);
    const std::string text(bytes.begin(), bytes.end());
    int nSegments = 0;
    for (size_t nAt = text.find(" d=\""); nAt != std::string::npos; nAt = text.find(" d=\"", nAt + 1)) {
        char command = 0;
        int nNumbers = 0;
        bool bInNumber = false;
        const auto flush = [&] {
            nSegments += command == 'c' ? nNumbers / 6 : command == 'l' ? nNumbers / 2 : 0;
            nNumbers = 0;
        };
        for (size_t i = nAt + 4; i < text.size() && text[i] != '"'; ++i) {
            const char ch = text[i];
            if (std::isalpha(static_cast<unsigned char>(ch))) {
                flush();
                command = static_cast<char>(std::tolower(ch));
                bInNumber = false;
            } else if (std::isdigit(static_cast<unsigned char>(ch)) || ch == '-' || ch == '.') {
                if (!bInNumber || ch == '-')
                    ++nNumbers;
                bInNumber = true;
            } else {
                bInNumber = false;
            }
        }
        flush();
    }
    return nSegments;
}

// Subpaths of the peer's paths: one move command each.
inline int PeerSubpaths(const std::string& strSvg) {
    const auto bytes = ReadFileBytes(strSvg);
    const std::string text(bytes.begin(), bytes.end());
    int nSubpaths = 0;
    for (size_t nAt = text.find(" d=\""); nAt != std::string::npos; nAt = text.find(" d=\"", nAt + 1))
        for (size_t i = nAt + 4; i < text.size() && text[i] != '"'; ++i)
            nSubpaths += text[i] == 'M' || text[i] == 'm';
    return nSubpaths;
}

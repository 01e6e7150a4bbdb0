/*
 * Builds drawing-exchange texts from code and value pairs, writes them to a temporary file and
 * imports them into a layer list and page owned by the test fixture. A test composes a text with
 * DxfFileText or reads a stored one, may change it, and hands it to ImportText, which goes through
 * ImportFile. Each import first empties the layers and objects, so one test can import many times,
 * and the outcome is then read from m_layers and m_page.
 */
#pragma once
// Drawing-exchange files written for a test, and their import into a fresh layer list and page.

#include "common/UserAbort.h"
#include "exchange/DxfFile.h"
#include "model/DrawObject.h"
#include "model/DrawPage.h"
#include "model/LayerList.h"
#include "platform/tests/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using DxfGroups = std::vector<std::pair<std::string, std::string>>;

// The code and value lines of the groups, each ended by the line end.
inline std::string DxfText(const DxfGroups& groups, const std::string& strEnd = "\n") {
    std::string text;
    for (const auto& [code, value] : groups)
        text += code + strEnd + value + strEnd;
    return text;
}

// A whole file: the sections given, then EOF.
inline std::string DxfFileText(const DxfGroups& header, const DxfGroups& tables, const DxfGroups& entities) {
    // Empty header and tables are left out altogether, while the entities section is written even
    // with nothing in it.
    DxfGroups groups;
    auto section = [&](const char* pszName, const DxfGroups& body) {
        groups.insert(groups.end(), {{"0", "SECTION"}, {"2", pszName}});
        groups.insert(groups.end(), body.begin(), body.end());
        groups.push_back({"0", "ENDSEC"});
    };
    if (!header.empty())
        section("HEADER", header);
    if (!tables.empty())
        section("TABLES", tables);
    section("ENTITIES", entities);
    groups.push_back({"0", "EOF"});
    return DxfText(groups);
}

inline std::string ReadBytes(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& strPath, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // importer opens it.
    std::ofstream(strPath, std::ios::binary) << bytes;
}

// The line ends of a file made LF only into CR LF or a lone CR.
inline std::string WithLineEnds(const std::string& text, const std::string& strEnd) {
    // Carriage returns already there are dropped, so a CR LF source does not end up with doubled
    // ones: "0\r\nEOF\r\n" with a lone CR gives "0\rEOF\r".
    std::string out;
    for (const char c : text) {
        if (c == '\n')
            out += strEnd;
        else if (c != '\r')
            out += c;
    }
    return out;
}

inline std::string FixturePath(const std::string& strName) {
    return std::string(VOLTARI_DXF_FIXTURES) + "/" + strName;
}

class DxfFixture : public ::testing::Test {
protected:
    // The abort flag is global; left set by a test that cancels, it would carry over into the next
    // test.
    void TearDown() override { g_bUserAbort = 0; }

    int32_t ImportText(const std::string& text) {
        const std::string strPath = m_dir.File("test.dxf");
        WriteBytes(strPath, text);
        return ImportFile(strPath);
    }
    int32_t ImportFile(const std::string& strPath) {
        m_layers.RemoveAll();
        m_page.m_objects.clear();
        // The page starts from known extents of 297 by 210 and zero limits, so what an earlier
        // import left there cannot pass for a result of this one.
        m_page.m_ptExtMin = {0.0, 0.0};
        m_page.m_ptExtMax = {297.0, 210.0};
        m_page.m_ptLimMin = {0.0, 0.0};
        m_page.m_ptLimMax = {0.0, 0.0};
        CDxfFile file;
        return file.ImportDxf(strPath, m_layers, m_page);
    }
    // EXPECT_LT only records the failure. It is at() that stops a bad index, by throwing, and the
    // cast to a reference throws std::bad_cast when the object is of another type.
    template <class T> const T& Object(size_t i) const {
        EXPECT_LT(i, m_page.m_objects.size());
        return dynamic_cast<const T&>(*m_page.m_objects.at(i));
    }

    CTempDir m_dir;
    CLayerList m_layers;
    CDrawPage m_page;
};

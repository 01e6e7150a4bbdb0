#pragma once
// A fontconfig set-up of a test's own: only the fonts of the given folders, with no aliases, or
// with bWithSystem the system's fonts and rules besides; its cache in a scratch folder. Font
// engines made while it lives see nothing else.

#include "platform/tests/ScopedVariable.h"
#include "platform/tests/TempDir.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

class COwnFontConfig {
public:
    explicit COwnFontConfig(const std::vector<std::filesystem::path>& folders, bool bWithSystem = false) {
        std::ofstream conf(m_dir.File("fonts.conf"));
        conf << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
             << "<fontconfig>\n";
        // The first cache folder takes the caches written: the scratch one, not the system's.
        conf << "  <cachedir>" << m_dir.File("cache") << "</cachedir>\n";
        if (bWithSystem)
            conf << "  <include>/etc/fonts/fonts.conf</include>\n";
        for (const std::filesystem::path& folder : folders)
            conf << "  <dir>" << folder.string() << "</dir>\n";
        conf << "</fontconfig>\n";
        conf.close();
        m_pVariable = std::make_unique<CScopedVariable>("FONTCONFIG_FILE", m_dir.File("fonts.conf").c_str());
    }

private:
    CTempDir m_dir;
    std::unique_ptr<CScopedVariable> m_pVariable;
};

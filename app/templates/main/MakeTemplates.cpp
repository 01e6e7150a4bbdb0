// MakeTemplates <folder>: writes the shipped templates and shapes into the folder, made if missing.
#include "app/templates/ShippedTemplates.h"
#include "app/templates/TemplateWriter.h"

#include <filesystem>
#include <iostream>
#include <system_error>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: MakeTemplates <folder>\n";
        // Exit code 2 means wrong usage; 1 means the folder or a file could not be written.
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    // A folder that already exists sets no error, so the tool can be run again on it.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::cerr << "MakeTemplates: " << folder.string() << ": " << error.message() << '\n';
        return 1;
    }
    for (const CTemplateEntry& entry : ShippedTemplates()) {
        const DocSaveResult result = WriteTemplate(entry, folder);
        if (result != DocSaveResult::saved) {
            std::cerr << "MakeTemplates: " << (folder / entry.m_strFileName).string() << ": result "
                      << static_cast<int>(result) << '\n';
            // The first failure ends the run, and files written before it stay in the folder.
            return 1;
        }
    }
    return 0;
}

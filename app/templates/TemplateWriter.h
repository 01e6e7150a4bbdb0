#pragma once
// One entry of the table written as a document file: its figures on layer "0", each with its colour
// row, in one group when the entry says so.

#include "app/templates/ShippedTemplates.h"
#include "document/DocResult.h"

#include <filesystem>

DocSaveResult WriteTemplate(const CTemplateEntry& entry, const std::filesystem::path& folder);

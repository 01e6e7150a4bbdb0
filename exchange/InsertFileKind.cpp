/*
 * Sorts a path into a kind by looking up its upper-cased extension among string resources, then
 * reduces a set of dropped paths to one action on one path. RouteDroppedFiles uses
 * GetInsertFileKind to search the list and again on the path it settles on, and ActionFor maps
 * that kind to the action.
 */
#include "exchange/InsertFileKind.h"

#include "common/StringTable.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

struct CKindRow {
    uint32_t m_nExtensionId;
    InsertFileKind m_kind;
};

constexpr CKindRow kKindRows[] = {
    {630, ifkDocument}, {631, ifkDocument}, {632, ifkTemplate}, {633, ifkMetafile}, {634, ifkMetafile},
    {635, ifkRaster},   {636, ifkRaster},   {637, ifkRaster},   {638, ifkRaster},   {639, ifkRaster},
    {640, ifkRaster},   {641, ifkRaster},   {642, ifkRaster},
};

DropAction ActionFor(InsertFileKind kind) {
    switch (kind) {
    case ifkNone:
        return DropAction::none;
    case ifkDocument:
        return DropAction::openDocument;
    case ifkTemplate:
        return DropAction::insertTemplate;
    case ifkMetafile:
        return DropAction::insertMetafile;
    case ifkRaster:
    case ifkOther:
        return DropAction::insertImage;
    }
    return DropAction::none;
}

} // namespace

InsertFileKind GetInsertFileKind(const std::string& strPath) {
    std::string strExtension = std::filesystem::path(strPath).extension().string();
    if (strExtension.empty())
        return ifkNone;
    // Upper-casing makes "a.Png" and "a.PNG" equal, and needs the table's strings in upper case
    // with their leading dot. The unsigned char parameter keeps bytes above 127 from reaching
    // toupper as negative values.
    std::transform(strExtension.begin(), strExtension.end(), strExtension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    for (const CKindRow& row : kKindRows)
        if (LoadString(row.m_nExtensionId) == strExtension)
            return row.m_kind;
    return ifkOther;
}

CDropRoute RouteDroppedFiles(const std::vector<std::string>& paths) {
    if (paths.empty())
        return {};
    const auto decides = [](const std::string& strPath) {
        const InsertFileKind kind = GetInsertFileKind(strPath);
        // The range leaves out ifkNone (0) and ifkOther (9), so a recognised file later in the
        // list wins over both.
        return kind >= ifkDocument && kind <= ifkRaster;
    };
    const auto found = std::find_if(paths.begin(), paths.end(), decides);
    const std::string& strPath = found != paths.end() ? *found : paths.back();
    return {ActionFor(GetInsertFileKind(strPath)), strPath};
}

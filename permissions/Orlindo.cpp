/*
 * Chains the argument check and the grant through one reason string, in which empty means success.
 */
#include "permissions/Orlindo.h"

#include "permissions/FolderArgument.h"
#include "permissions/GrantAllUsers.h"

int RunOrlindo(const std::vector<std::string>& args, const std::filesystem::path& setfacl,
               std::ostream& errors) {
    // A missing argument is passed on as empty text, which the parser refuses like an empty one.
    const auto folder =
        ParseFolderArgument(args.empty() ? std::string_view() : std::string_view(args.front()));
    std::string strReason;
    if (const auto* pRefusal = std::get_if<CFolderRefusal>(&folder))
        strReason = pRefusal->m_strReason;
    else
        strReason = GrantAllUsers(std::get<std::filesystem::path>(folder), setfacl);
    if (strReason.empty())
        return 0;
    errors << "ORLINDO: " << strReason << '\n';
    return 1;
}

#pragma once
// The address of every local socket of the suite. It is the socket file in its folder when that
// path fits a socket address; a longer path, which the address cannot hold, is named instead in
// Linux's abstract namespace by the file's name and a hash of the whole path, so that every
// program that asks for the same file meets at the same name. An abstract name has no file
// rights: both ends of such a socket check that the other one runs as the same user.

#include <filesystem>
#include <string>

struct CLocalSocketName {
    // The socket file's path, or the abstract name without the NUL byte that leads it in the address
    // (the address's length then ends at the name's end).
    std::string m_strName;
    bool m_bAbstract = false;
};

CLocalSocketName LocalSocketName(const std::filesystem::path& socketFile);

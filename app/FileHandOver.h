#pragma once
// The record by which a later start hands its first file to the running instance: identifier
// 0x8064 and a 260-byte block with the path as a zero-terminated string.

#include "platform/CopyData.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

inline constexpr uint32_t kFileHandOverId = 0x8064;
inline constexpr size_t kFileHandOverBytes = 260;

// Nothing when the path and its terminating zero do not fit the block: a cut path would name
// another file.
std::optional<CCopyData> MakeFileHandOver(const std::string& strPath);
// The path of a hand-over record; nothing for another identifier or a block without its zero.
std::optional<std::string> FileFromHandOver(const CCopyData& record);

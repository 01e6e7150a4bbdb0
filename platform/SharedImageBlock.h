#pragma once
// The block of shared memory that carries an image from one program to another: a 32-bit
// little-endian byte count n, then n bytes. The sender makes a block of a name of its own for each
// exchange ("/TRACELOOM-<pid>-<number>", only its user may open it) and removes it when the
// exchange ends; the receiver opens only names of that form, read-only, and copies the bytes out.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CSharedImageBlock {
public:
    // A new block holding the bytes; nullptr when none can be made.
    static std::unique_ptr<CSharedImageBlock> Create(std::span<const uint8_t> bytes);
    CSharedImageBlock(const CSharedImageBlock&) = delete;
    CSharedImageBlock& operator=(const CSharedImageBlock&) = delete;
    // Unmaps the block and removes its name.
    ~CSharedImageBlock();

    const std::string& Name() const { return m_strName; }

private:
    CSharedImageBlock(std::string strName, void* pView, size_t nSize);

    std::string m_strName;
    void* m_pView;
    size_t m_nSize;
};

// Whether the name is one that a sender makes.
bool IsSharedImageBlockName(std::string_view name);
// The n bytes of a block's contents, when n fits in what follows the count.
std::optional<std::vector<uint8_t>> SharedImageBytes(std::span<const uint8_t> block);
// The bytes of the named block; nothing for a name of another form, a block that cannot be
// opened or one whose count does not fit its size.
std::optional<std::vector<uint8_t>> ReadSharedImageBlock(std::string_view name);

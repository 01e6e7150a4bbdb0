/*
 * Looks up fonts and code pages in two small lists and makes what is missing. Both lookups run
 * through Recall, which takes the comparison and the maker as arguments and leaves the entry asked
 * for at the back of its list, so that the front is the next to be dropped.
 */
#include "model/TextFontCache.h"

#include <algorithm>
#include <stdexcept>

namespace {

bool SameFont(const CLogicalFont& a, const CLogicalFont& b) {
    return a.m_nHeight == b.m_nHeight && a.m_nWidth == b.m_nWidth && a.m_nWeight == b.m_nWeight &&
           a.m_bItalic == b.m_bItalic && a.m_nCharSet == b.m_nCharSet && a.m_strFaceName == b.m_strFaceName;
}

} // namespace

CTextFontCache& CTextFontCache::Instance() {
    thread_local CTextFontCache cache;
    return cache;
}

CTextFontCache::CTextFontCache() {
    // An engine that fails to start leaves m_engine null, which GetFont and ListFaces test; code
    // pages do not need it.
    try {
        m_engine = std::make_unique<CFontEngine>();
    } catch (const std::runtime_error&) {
        // Without fonts texts have no outlines; the rest of the program works on.
    }
}

template <class Key, class Value, class Same, class Make>
std::shared_ptr<const Value> CTextFontCache::Recall(std::vector<Entry<Key, Value>>& entries, const Key& key,
                                                    Same same, Make make) {
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [&](const Entry<Key, Value>& e) { return same(e.key, key); });
    if (it != entries.end()) {
        // A hit on A in the list A B C gives B C A.
        std::rotate(it, it + 1, entries.end());
    } else {
        // A caller that still holds the dropped font or code page keeps it alive through its
        // shared_ptr.
        if (entries.size() == kMaxEntries) {
            entries.erase(entries.begin());
        }
        // What cannot be made is remembered too, so that it is not looked for again and again.
        entries.push_back({key, make()});
    }
    return entries.back().value;
}

std::shared_ptr<const CTrueTypeFont> CTextFontCache::GetFont(const CLogicalFont& lf) {
    if (!m_engine) {
        return nullptr;
    }
    return Recall(m_fonts, lf, SameFont, [&] { return m_engine->CreateFont(lf); });
}

std::shared_ptr<const CCodePage> CTextFontCache::GetCodePage(int32_t nCharSet) {
    return Recall(
        m_codePages, nCharSet, [](int32_t a, int32_t b) { return a == b; },
        [nCharSet] { return CCodePage::ForCharSet(nCharSet); });
}

std::vector<CFontFace> CTextFontCache::ListFaces() const {
    return m_engine ? m_engine->ListFaces() : std::vector<CFontFace>{};
}

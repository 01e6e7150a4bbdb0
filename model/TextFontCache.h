#pragma once

#include "platform/CodePage.h"
#include "platform/FontEngine.h"
#include "platform/FontFace.h"
#include "platform/LogicalFont.h"
#include "platform/TrueTypeFont.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The font engine of the text objects, with the fonts and code pages they used kept for the next
// measure or draw: finding a face sorts every installed font, far too slow to repeat per text.
// A font's glyph slot is shared, so each thread has a cache and an engine of its own.
class CTextFontCache {
public:
    // The calling thread's.
    static CTextFontCache& Instance();

    CTextFontCache(const CTextFontCache&) = delete;
    CTextFontCache& operator=(const CTextFontCache&) = delete;

    // Null when no face realizes the font or the font engine could not start.
    std::shared_ptr<const CTrueTypeFont> GetFont(const CLogicalFont& lf);
    // Null when the system cannot convert the character set's code page.
    std::shared_ptr<const CCodePage> GetCodePage(int32_t nCharSet);
    // The faces a face list offers, made of the same fonts; none when the font engine could not
    // start.
    std::vector<CFontFace> ListFaces() const;

private:
    template <class Key, class Value> struct Entry {
        Key key;
        std::shared_ptr<const Value> value; // null when it could not be made
    };
    // Each list is kept least recently used first.
    static constexpr size_t kMaxEntries = 16;

    template <class Key, class Value, class Same, class Make>
    static std::shared_ptr<const Value> Recall(std::vector<Entry<Key, Value>>& entries, const Key& key,
                                               Same same, Make make);

    CTextFontCache();

    std::unique_ptr<CFontEngine> m_engine;
    std::vector<Entry<CLogicalFont, CTrueTypeFont>> m_fonts;
    std::vector<Entry<int32_t, CCodePage>> m_codePages;
};

// Damaged drawing-exchange files give a result code, never a crash, a hang or an object that
// could not be saved.

#include "exchange/tests/DxfFixture.h"
#include "model/SplineObject.h"

#include <random>

namespace {

// Adds the check that all damaged inputs share, and a way to damage a single value while the lines
// around it stay intact.
class DxfFuzzTest : public DxfFixture {
protected:
    // A failed ASSERT leaves only this helper, so the calling loop goes on with its next input.
    // strWhat names the input in the failure message, because there are hundreds of them.
    void ExpectSoundImport(const std::string& bytes, const std::string& strWhat) {
        const int32_t nResult = ImportText(bytes);
        ASSERT_GE(nResult, dxfLoaded) << strWhat;
        ASSERT_LE(nResult, dxfCancelled) << strWhat;
        // The other result codes are acceptable answers to a damaged file, and nothing more is
        // asked of the page then.
        if (nResult != dxfLoaded)
            return;
        EXPECT_GE(m_layers.GetCount(), 1u) << strWhat;
        for (const auto& pObject : m_page.m_objects) {
            // The cast turns a negative index into a huge one, so this single comparison catches
            // both ends of the range.
            EXPECT_LT(static_cast<size_t>(pObject->m_nLayerIndex), m_layers.GetCount()) << strWhat;
            if (const auto* pSpline = dynamic_cast<const CSplineObject*>(pObject.get())) {
                EXPECT_TRUE(pSpline->HasSpans()) << strWhat;
            }
        }
    }

    // Replaces the value line after the nth (0-based) code line that equals strCode.
    static std::string WithValue(std::string text, const std::string& strCode, size_t n,
                                 const std::string& value) {
        // The search takes whole lines, so the padding in codes such as " 72" matters, and a value
        // line with the same text counts as a match too. With fewer than n + 1 matches the text
        // comes back unchanged.
        size_t at = 0;
        for (size_t i = 0; i <= n; ++i) {
            at = text.find("\n" + strCode + "\n", at);
            if (at == std::string::npos)
                return text;
            // Skips the code and the two newlines around it, which leaves at on the first
            // character of the value.
            at += strCode.size() + 2;
        }
        const size_t end = text.find('\n', at);
        return text.replace(at, end - at, value);
    }
};

const char* const kFixtures[] = {"r2000.dxf", "r12.dxf", "exact.dxf"};

} // namespace

TEST_F(DxfFuzzTest, TruncatedAndByteMutatedFixtures) {
    // A fixed seed repeats the same damage on each run, so a reported mutation number can be
    // reproduced.
    std::mt19937 random(20261219);
    for (const char* pszName : kFixtures) {
        const std::string text = ReadBytes(FixturePath(pszName));
        ASSERT_FALSE(text.empty()) << pszName;
        // Cuts at every 211th byte, starting with the empty file.
        for (size_t n = 0; n < text.size(); n += 211)
            ExpectSoundImport(text.substr(0, n), std::string(pszName) + " cut at " + std::to_string(n));
        std::uniform_int_distribution<size_t> position(0, text.size() - 1);
        std::uniform_int_distribution<int> byte(0, 255);
        for (int i = 0; i < 150; ++i) {
            std::string mutated = text;
            // One to four bytes are overwritten, depending on i.
            for (int k = 0; k < 1 + i % 4; ++k)
                mutated[position(random)] = static_cast<char>(byte(random));
            ExpectSoundImport(mutated, std::string(pszName) + " mutation " + std::to_string(i));
        }
    }
}

TEST_F(DxfFuzzTest, GroupLevelMutations) {
    const std::string text = ReadBytes(FixturePath("r2000.dxf"));
    // Values at or past the limits of the number types: the smallest 32-bit integer has no
    // positive counterpart, twenty nines overflow even 64 bits, and 1e308 becomes infinite once
    // multiplied by ten. The layer name tests sheer length.
    const struct {
        std::string strCode;
        std::string strValue;
    } values[] = {
        {" 72", "999999999"},
        {" 73", "-2147483648"},
        {" 71", "2147483647"},
        {" 71", "-3"},
        {" 10", "nan"},
        {" 20", "inf"},
        {" 42", "1e308"},
        {" 40", "-0"},
        {" 62", "99999999999999999999"},
        {"  8", std::string(5000, 'L')},
    };
    for (const auto& v : values)
        for (size_t n = 0; n < 40; n += 3)
            ExpectSoundImport(WithValue(text, v.strCode, n, v.strValue),
                              v.strCode + "=" + v.strValue.substr(0, 20) + " #" + std::to_string(n));
    std::mt19937 random(7);
    std::uniform_int_distribution<size_t> position(0, text.size() - 1);
    // Takes turns inserting a stray carriage return, inserting an overlong run of characters and
    // deleting up to 40 bytes. The last two can join lines and so shift the pairing of codes and
    // values for everything after them.
    for (int i = 0; i < 60; ++i) {
        std::string mutated = text;
        const size_t at = position(random);
        if (i % 3 == 0)
            mutated.insert(at, "\r");
        else if (i % 3 == 1)
            mutated.insert(at, std::string(3000, 'x'));
        else
            mutated.erase(at, std::min<size_t>(40, mutated.size() - at));
        ExpectSoundImport(mutated, "edit " + std::to_string(i));
    }
}

/*
 * Pins down the stored form of the layer table byte by byte, together with the rules of its
 * reader, writer and lookup. A test either saves a list and compares the raw file, or plants bytes
 * made by CBytes and loads them; both ways go through the one file in the fixture's temporary
 * directory. Load writes, opens and closes that file itself, so it can be fed what Save has just
 * left there. The reader appends to the list it is given and keeps the layers finished before a
 * failure, which is why counts are checked even after a throw.
 */
#include "model/LayerList.h"

#include "common/NotSupportedException.h"
#include "common/UserAbort.h"
#include "model/DocFile.h"
#include "platform/HeadlessProgressSink.h"
#include "platform/ProgressSink.h"
#include "platform/tests/FileBytes.h"
#include "platform/tests/TempDir.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Builds stored bytes field by field, for planting records that a writer would never make.
class CBytes {
public:
    // A field header takes four bytes: the tag with its low byte first, then type and count.
    // Tag(0x201, 5, 3) gives 01 02 05 03.
    CBytes& Tag(uint16_t tag, uint8_t type, uint8_t count) {
        return Raw({static_cast<uint8_t>(tag), static_cast<uint8_t>(tag >> 8), type, count});
    }
    CBytes& Dword(uint32_t v) {
        return Raw({static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                    static_cast<uint8_t>(v >> 24)});
    }
    CBytes& Text(const std::string& s) {
        m_bytes.insert(m_bytes.end(), s.begin(), s.end());
        return *this;
    }
    CBytes& Raw(std::initializer_list<uint8_t> bytes) {
        m_bytes.insert(m_bytes.end(), bytes);
        return *this;
    }
    CBytes& Table(uint32_t nLayers) { return Tag(0x100, 0, 1).Tag(0x101, 3, 1).Dword(nLayers); }
    // The 4 in the group header counts the fields that follow it. With a one-letter name the
    // record takes 30 bytes: 4 for the group header, 5 for the name, 8 each for index and colour,
    // 5 for the flag; EmptyTables relies on that sum. Names must stay within 255 characters, since
    // their length is narrowed to one byte.
    CBytes& Layer(const std::string& strName, uint32_t nColorIndex, uint32_t crColor, uint8_t nFlag) {
        Tag(0x200, 0, 4).Tag(0x201, 5, static_cast<uint8_t>(strName.size())).Text(strName);
        Tag(0x202, 3, 1).Dword(nColorIndex).Tag(0x203, 3, 1).Dword(crColor);
        return Tag(0x204, 1, 1).Raw({nFlag});
    }
    const std::vector<uint8_t>& Get() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

CLayer MakeLayer(const std::string& strName, int32_t nColorIndex, uint32_t crColor, int32_t nFlag) {
    CLayer layer;
    layer.m_strName = strName;
    layer.m_nColorIndex = nColorIndex;
    layer.m_crColor = crColor;
    layer.m_nFlag = nFlag;
    return layer;
}

class LayerListTest : public ::testing::Test {
protected:
    // The abort flag is global and one test sets it, so without this reset the tests that follow
    // in the same process would start out aborted.
    void TearDown() override { g_bUserAbort = 0; }

    // A failed open leaves only this helper, not the calling test, because ASSERT_TRUE returns
    // from the function it stands in.
    void Save(const CLayerList& list) {
        CDocFile file;
        ASSERT_TRUE(file.Open(m_strPath, CDocFile::modeCreate | CDocFile::modeWrite));
        list.Write(file);
        file.Close();
    }
    // Reads the planted bytes into the list; returns how many bytes were left unread.
    uint64_t Load(const std::vector<uint8_t>& bytes, CLayerList& list) {
        WriteFileBytes(m_strPath, bytes);
        CDocFile file;
        // EXPECT_TRUE and not ASSERT_TRUE, because the latter needs a function returning void.
        EXPECT_TRUE(file.Open(m_strPath, CDocFile::modeRead));
        // An exception from Read goes straight to the caller and no byte count comes back, so the
        // failure tests look at the list instead.
        list.Read(file);
        const uint64_t nLeft = bytes.size() - file.GetPosition();
        file.Close();
        return nLeft;
    }

    // Must stay declared before m_strPath: members are initialised in the order of declaration,
    // and the path is made from this directory.
    CTempDir m_dir;
    const std::string m_strPath = m_dir.File("layers.bin");
};

} // namespace

TEST_F(LayerListTest, TableRoundTripsByteForByte) {
    CLayerList list;
    list.AddTail(MakeLayer("0", 7, 0, 0));
    list.AddTail(MakeLayer("Cut", 1, 0x00336699, 1));
    Save(list);

    // Spelled out in full, so that this check does not lean on CBytes. Numbers are stored low byte
    // first: the colour 0x00336699 becomes 99 66 33 00.
    const std::vector<uint8_t> expected = {
        0x00, 0x01, 0x00, 0x01, 0x01, 0x01, 0x03, 0x01, 0x02, 0x00, 0x00, 0x00, // table, 2 layers
        0x00, 0x02, 0x00, 0x04, 0x01, 0x02, 0x05, 0x01, '0',                    // layer "0"
        0x02, 0x02, 0x03, 0x01, 0x07, 0x00, 0x00, 0x00,                         //
        0x03, 0x02, 0x03, 0x01, 0x00, 0x00, 0x00, 0x00,                         //
        0x04, 0x02, 0x01, 0x01, 0x00,                                           //
        0x00, 0x02, 0x00, 0x04, 0x01, 0x02, 0x05, 0x03, 'C',  'u',  't',        // layer "Cut"
        0x02, 0x02, 0x03, 0x01, 0x01, 0x00, 0x00, 0x00,                         //
        0x03, 0x02, 0x03, 0x01, 0x99, 0x66, 0x33, 0x00,                         //
        0x04, 0x02, 0x01, 0x01, 0x00,                                           // flag stored as 0
    };
    EXPECT_EQ(ReadFileBytes(m_strPath), expected);
    EXPECT_EQ(list.GetAt(1).m_nFlag, 1) << "the layer in memory keeps its flag";

    CLayerList back;
    EXPECT_EQ(Load(expected, back), 0u);
    ASSERT_EQ(back.GetCount(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back.GetAt(i).m_strName, list.GetAt(i).m_strName);
        EXPECT_EQ(back.GetAt(i).m_nColorIndex, list.GetAt(i).m_nColorIndex);
        EXPECT_EQ(back.GetAt(i).m_crColor, list.GetAt(i).m_crColor);
        // Compared with 0 and not with the saved list, where "Cut" still has flag 1 in memory.
        EXPECT_EQ(back.GetAt(i).m_nFlag, 0);
    }
}

TEST_F(LayerListTest, EmptyTables) {
    CLayerList list;
    Save(list);
    const auto stored = ReadFileBytes(m_strPath);
    EXPECT_EQ(stored, CBytes().Table(0).Get());
    // Loads into the list that was just saved; it was empty, so a count of 0 afterwards shows that
    // nothing was appended.
    EXPECT_EQ(Load(stored, list), 0u);
    EXPECT_EQ(list.GetCount(), 0u);

    // A table group without its count field reads no layers and nothing beyond the group header.
    EXPECT_EQ(Load(CBytes().Tag(0x100, 0, 0).Layer("A", 1, 2, 0).Get(), list), 30u);
    EXPECT_EQ(list.GetCount(), 0u);
}

// The fields come in the reverse of the writer's order, so the reader has to go by tag and not by
// position. The flag 1 survives reading, although the writer itself would have stored 0.
TEST_F(LayerListTest, ReaderTakesFieldsInAnyOrderAndAppends) {
    CLayerList list;
    list.AddTail(MakeLayer("existing", 3, 0, 0));
    const auto bytes = CBytes()
                           .Table(1)
                           .Tag(0x200, 0, 4)
                           .Tag(0x204, 1, 1)
                           .Raw({1})
                           .Tag(0x203, 3, 1)
                           .Dword(0x00ABCDEF)
                           .Tag(0x202, 3, 1)
                           .Dword(250)
                           .Tag(0x201, 5, 4)
                           .Text("Name")
                           .Get();
    EXPECT_EQ(Load(bytes, list), 0u);
    ASSERT_EQ(list.GetCount(), 2u);
    // The layer read from the file lands behind "existing", which keeps index 0.
    const CLayer& layer = list.GetAt(1);
    EXPECT_EQ(layer.m_strName, "Name");
    EXPECT_EQ(layer.m_nColorIndex, 250);
    EXPECT_EQ(layer.m_crColor, 0x00ABCDEFu);
    EXPECT_EQ(layer.m_nFlag, 1) << "read back as stored";
}

TEST_F(LayerListTest, MalformedRecordsFailTheLoad) {
    struct Case {
        const char* pszWhat;
        std::vector<uint8_t> bytes;
        // Layers expected in the list after the throw: those completed before the bad record stay.
        // In the first case "A" is whole and "B" is not, so 1 remains.
        size_t nLayersKept;
    };
    // Each case breaks one rule of the record. In the last one the name header promises 9 bytes
    // and only 3 follow, so the read runs into the end of the file.
    const Case cases[] = {
        {"unknown tag in a layer record",
         CBytes()
             .Table(2)
             .Layer("A", 1, 0, 0)
             .Tag(0x200, 0, 2)
             .Tag(0x201, 5, 1)
             .Text("B")
             .Tag(0x205, 3, 1)
             .Dword(0)
             .Get(),
         1},
        {"name field of count 0", CBytes().Table(1).Tag(0x200, 0, 1).Tag(0x201, 5, 0).Get(), 0},
        {"no name field", CBytes().Table(1).Tag(0x200, 0, 1).Tag(0x202, 3, 1).Dword(7).Get(), 0},
        {"name of NUL bytes only", CBytes().Table(1).Tag(0x200, 0, 1).Tag(0x201, 5, 2).Raw({0, 0}).Get(), 0},
        {"unknown tag in the table group", CBytes().Tag(0x100, 0, 1).Tag(0x102, 3, 1).Dword(0).Get(), 0},
        {"more layers counted than stored", CBytes().Table(3).Layer("A", 1, 0, 0).Layer("B", 1, 0, 0).Get(),
         2},
        {"record cut short", CBytes().Table(1).Tag(0x200, 0, 4).Tag(0x201, 5, 9).Text("Cut").Get(), 0},
    };
    for (const Case& c : cases) {
        // A fresh list for each case, as the reader appends and earlier layers would spoil the
        // count.
        CLayerList list;
        EXPECT_THROW(Load(c.bytes, list), CNotSupportedException) << c.pszWhat;
        EXPECT_EQ(list.GetCount(), c.nLayersKept) << c.pszWhat;
    }
}

// 255 is the largest length the one-byte count can hold; 256 would wrap to 0. An empty name is
// refused on writing as well, matching the reader, which fails on a name field of count 0.
TEST_F(LayerListTest, NamesMustFitTheCountByte) {
    CLayerList list;
    list.AddTail(MakeLayer(std::string(255, 'x'), 1, 0, 0));
    Save(list);
    CLayerList back;
    EXPECT_EQ(Load(ReadFileBytes(m_strPath), back), 0u);
    ASSERT_EQ(back.GetCount(), 1u);
    EXPECT_EQ(back.GetAt(0).m_strName, std::string(255, 'x'));

    for (const std::string& strName : {std::string(256, 'x'), std::string()}) {
        CDocFile file;
        ASSERT_TRUE(file.Open(m_strPath, CDocFile::modeCreate | CDocFile::modeWrite));
        // The layer is written on its own and not through a list, so no table header precedes it
        // and the file can be expected to stay empty.
        EXPECT_THROW(MakeLayer(strName, 1, 0, 0).Write(file), CNotSupportedException) << strName.size();
        file.Close();
        EXPECT_TRUE(ReadFileBytes(m_strPath).empty()) << "nothing of the record is written";
    }
}

// Case and trailing spaces count in the comparison. "Cut" stands at 0 and at 2, and the lower
// index wins; a name that is not there, the empty one included, gives -1.
TEST_F(LayerListTest, LookupFindsTheFirstExactName) {
    CLayerList list;
    for (const char* pszName : {"Cut", "cut", "Cut", "Cut "})
        list.AddTail(MakeLayer(pszName, 1, 0, 0));
    EXPECT_EQ(list.FindLayer("Cut"), 0);
    EXPECT_EQ(list.FindLayer("cut"), 1);
    EXPECT_EQ(list.FindLayer("Cut "), 3);
    EXPECT_EQ(list.FindLayer("CUT"), -1);
    EXPECT_EQ(list.FindLayer(""), -1);
}

TEST_F(LayerListTest, DefaultLayerOnlyForAnEmptyTable) {
    CLayerList list;
    list.AddDefaultLayerIfEmpty();
    // The second call finds the layer added by the first and must leave the table alone.
    list.AddDefaultLayerIfEmpty();
    ASSERT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(list.GetAt(0).m_strName, "0");
    EXPECT_EQ(list.GetAt(0).m_nColorIndex, 7);
    EXPECT_EQ(list.GetAt(0).m_crColor, 0u);
    EXPECT_EQ(list.GetAt(0).m_nFlag, 0);

    // One layer of whatever name is enough to keep the default away, even though no layer "0"
    // exists.
    CLayerList other;
    other.AddTail(MakeLayer("A", 1, 0, 0));
    other.AddDefaultLayerIfEmpty();
    EXPECT_EQ(other.GetCount(), 1u);
}

TEST_F(LayerListTest, EscapeSeenWhilePumpingStopsBeforeTheNextLayer) {
    // Stands for the interface: the user presses Escape while the second layer is due.
    class CEscapeSink : public CHeadlessProgressSink {
    public:
        // The first call lets "A" be read. The second raises the flag, and the reader has to
        // notice it after the pump and before it takes up "B": two pumps, one layer kept.
        void Pump() override {
            if (++m_nPumps == 2)
                g_bUserAbort = 1;
        }
        int m_nPumps = 0;
    } sink;
    // The previous sink is kept and put back below, because the installed one is a local object
    // that dies with this test. EXPECT_THROW does not leave the test when it fails, so the
    // restoring call is reached either way.
    CProgressSink* pPrevious = InstallProgressSink(&sink);
    CLayerList list;
    EXPECT_THROW(
        Load(CBytes().Table(3).Layer("A", 1, 0, 0).Layer("B", 1, 0, 0).Layer("C", 1, 0, 0).Get(), list),
        CNotSupportedException);
    InstallProgressSink(pPrevious);
    EXPECT_EQ(sink.m_nPumps, 2);
    EXPECT_EQ(list.GetCount(), 1u);
}

#pragma once
// Test helpers for stored records: write a record and take the bytes, plant hand-made field bytes
// and read them back, and keep the settings context of a test from leaking into the next.

#include "common/SettingsContext.h"
#include "model/DocFile.h"
#include "platform/tests/FileBytes.h"
#include "platform/tests/TempDir.h"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Builds the bytes of tagged fields by hand.
class CFieldBytes {
public:
    CFieldBytes& Tag(uint16_t nTag, uint8_t nType, uint8_t nCount) {
        return Byte(nTag & 0xFF).Byte(nTag >> 8).Byte(nType).Byte(nCount);
    }
    CFieldBytes& Byte(unsigned value) {
        m_bytes.push_back(static_cast<uint8_t>(value));
        return *this;
    }
    CFieldBytes& Word(unsigned value) { return Byte(value).Byte(value >> 8); }
    CFieldBytes& Dword(uint32_t value) { return Word(value & 0xFFFF).Word(value >> 16); }
    CFieldBytes& Double(double value) {
        const auto bits = std::bit_cast<uint64_t>(value);
        return Dword(static_cast<uint32_t>(bits)).Dword(static_cast<uint32_t>(bits >> 32));
    }
    CFieldBytes& Text(const std::string& text) {
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        return *this;
    }
    CFieldBytes& Append(const std::vector<uint8_t>& bytes) {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// A scratch file for one test, with the settings context put back at the end.
class RecordFileTest : public ::testing::Test {
protected:
    ~RecordFileTest() override { GetSettingsContext() = m_savedContext; }

    // The bytes that the record writes.
    template <typename Record> std::vector<uint8_t> WriteRecord(Record& record) {
        CDocFile file;
        EXPECT_TRUE(OpenForWriting(file));
        record.Write(file);
        file.Close();
        return ReadFileBytes(m_strPath);
    }

    // Reads the record from the bytes; the file's exceptions pass to the caller.
    template <typename Record> void ReadRecord(const std::vector<uint8_t>& bytes, Record& record) {
        WriteFileBytes(m_strPath, bytes);
        CDocFile file;
        ASSERT_TRUE(OpenForReading(file));
        m_bPaperSizeRejected = false;
        try {
            record.Read(file);
        } catch (...) {
            m_bPaperSizeRejected = file.m_bPaperSizeRejected;
            file.Abort();
            throw;
        }
        m_bPaperSizeRejected = file.m_bPaperSizeRejected;
        m_bAtEnd = !file.HasMoreData();
        file.Close();
    }

    template <typename Record> void RoundTrip(Record& written, Record& read) {
        ReadRecord(WriteRecord(written), read);
    }

    // Kept out of the templates: the compiler trips over the file's open flags inside them.
    bool OpenForWriting(CDocFile& file) const {
        return file.Open(m_strPath, CDocFile::modeCreate | CDocFile::modeWrite);
    }
    bool OpenForReading(CDocFile& file) const { return file.Open(m_strPath, CDocFile::modeRead); }

    const CSettingsContext m_savedContext = GetSettingsContext();
    CTempDir m_dir;
    const std::string m_strPath = m_dir.File("record.bin");
    bool m_bPaperSizeRejected = false;
    bool m_bAtEnd = false; // the reader took every byte
};

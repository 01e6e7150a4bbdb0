#pragma once

class CDocFile;

// Base of the settings records stored as tagged groups of the document file. Each derived record
// adds Assign and Differs for its own class. Read and Write raise on failure.
class CStoredRecord {
public:
    virtual ~CStoredRecord() = default;

    virtual bool Read(CDocFile& file) = 0;
    virtual bool Write(CDocFile& file) = 0;

protected:
    CStoredRecord() = default;
    CStoredRecord(const CStoredRecord&) = default;
    CStoredRecord& operator=(const CStoredRecord&) = default;
};

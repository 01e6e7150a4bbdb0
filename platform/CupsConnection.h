#pragma once
// One connection to the CUPS scheduler, closed with the object.

#include <cups/cups.h>

class CCupsConnection {
public:
    CCupsConnection() = default;
    CCupsConnection(const CCupsConnection&) = delete;
    CCupsConnection& operator=(const CCupsConnection&) = delete;
    ~CCupsConnection() { Close(); }

    // Connects to the scheduler; false when it cannot be reached.
    bool Open();
    void Close();
    http_t* Get() const { return m_pHttp; }

private:
    http_t* m_pHttp = nullptr;
};

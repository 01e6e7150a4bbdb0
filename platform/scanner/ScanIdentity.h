#pragma once
// Who asks for the scan: kept as data with the scanner, as the driver has nowhere to take it.

#include <string>

struct CScanIdentity {
    int m_nMajorNum = 1;
    int m_nMinorNum = 703;
    int m_nLanguage = 68;
    int m_nCountry = 81;
    std::string m_strInfo = "Pictavo Copy Ver.1.10";
    int m_nProtocolMajor = 1;
    int m_nProtocolMinor = 8;
    int m_nSupportedGroups = 3;
    std::string m_strManufacturer = "QUORVANE CORP.";
    std::string m_strProductFamily = "Pictavo";
    std::string m_strProductName = "Pictavo Copy";
};

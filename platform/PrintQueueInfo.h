#pragma once

#include <string>

// One destination as the spooler lists it.
struct CPrintQueueInfo {
    std::string m_strName;
    std::string m_strPort; // the device the queue sends to; "FILE:" for the file destination
    std::string m_strInfo;
    std::string m_strMakeAndModel;
};

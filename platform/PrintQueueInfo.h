#pragma once

#include "platform/NoCase.h"

#include <string>
#include <string_view>

// One destination as the spooler lists it.
struct CPrintQueueInfo {
    std::string m_strName;
    std::string m_strPort; // the device the queue sends to; "FILE:" for the file destination
    std::string m_strInfo;
    std::string m_strMakeAndModel;

    // A plotter's queue is known by its driver name, as its description or its make and model, in
    // any case. An empty name never matches: the file destination has no driver.
    bool HasDriver(std::string_view strDriver) const {
        return !strDriver.empty() &&
               (EqualsNoCase(m_strInfo, strDriver) || EqualsNoCase(m_strMakeAndModel, strDriver));
    }
};

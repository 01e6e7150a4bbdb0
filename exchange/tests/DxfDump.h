#pragma once
// What an import made, as the JSON that the ezdxf oracle (data/dxf/dxf_oracle.py) compares.

#include <string>

class CDrawPage;
class CLayerList;

std::string DumpImportAsJson(const CLayerList& layers, const CDrawPage& page);

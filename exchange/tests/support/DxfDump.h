#pragma once
// What an import made, as JSON, and the ezdxf oracle (tests/data/dxf/dxf_oracle.py) that compares
// it with what ezdxf reads in the file.

#include <string>

class CDrawPage;
class CLayerList;

std::string DumpImportAsJson(const CLayerList& layers, const CDrawPage& page);
// Only what a design document keeps of an import through its open, save and reopen: the layers'
// names and colour numbers, the objects' kinds, geometry and layer positions (the document makes
// the colour numbers of objects colour rows, the layer switches and names of objects are not
// stored, and the view sets the extents from the paper).
std::string DumpKeptAsJson(const CLayerList& layers, const CDrawPage& page);

// The oracle's exit status (0: they agree); strOutput gets the differences it found. The dump is
// written to strDumpPath first.
int RunDxfOracle(const std::string& strFixture, const std::string& strDump, const std::string& strDumpPath,
                 std::string& strOutput);

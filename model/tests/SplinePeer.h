#pragma once
// The scipy peer of the spline tests (tests/data/spline_peer.py beside the model's tests): what it
// prints for an input, and numbers written so that it reads them back exactly.

#include "platform/tests/TempDir.h"
#include "platform/tests/ToolRun.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iomanip>
#include <sstream>
#include <string>

inline std::string RunSplinePeer(const std::string& strMode, const std::string& strInput) {
    const CTempDir dir;
    const std::string strIn = dir.File("in.txt");
    std::ofstream(strIn) << strInput;
    const CToolRun run = RunTool({"/usr/bin/python3", VOLTARI_SPLINE_PEER, strMode, strIn});
    EXPECT_EQ(run.m_nExitCode, 0) << "the scipy peer failed (python3-scipy installed?)";
    return run.m_strOutput;
}

inline std::string PeerNumber(double v) {
    std::ostringstream s;
    s << std::setprecision(17) << v;
    return s.str();
}

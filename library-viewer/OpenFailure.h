#pragma once
// The report of a design program that would not start: the message for the start's error, and the
// lines of the error panel's memo.

#include <string>
#include <vector>

std::string StartFailureMessage(int nErrno);

std::vector<std::string> OpenFailureLines(const std::string& strProgram, const std::string& strTemplate,
                                          int nErrno);

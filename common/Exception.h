#pragma once

#include <exception>

// Root of the exceptions that file and memory code raise and the file layer maps to result codes.
class CException : public std::exception {
public:
    const char* what() const noexcept override { return "exception"; }
};

/*
 * Words the errno of a failed start for the user and sets out the error panel's text.
 */
#include "library-viewer/OpenFailure.h"

#include <cerrno>

std::string StartFailureMessage(int nErrno) {
    switch (nErrno) {
    case ENOENT:
        return "The specified file was not found.";
    case EACCES:
        return "The operating system denied access to the specified file.";
    case ENOMEM:
        return "There was not enough memory to complete the operation.";
    case ENOEXEC:
        return "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image).";
    default:
        return "Other Undefined Error in running the application";
    }
}

std::vector<std::string> OpenFailureLines(const std::string& strProgram, const std::string& strTemplate,
                                          int nErrno) {
    // Labels and values take turns, so an empty value still needs its own line: the blank string
    // belongs to "Directory:". The template stands in quotes, as one parameter.
    return {"File:",      strProgram, "Parameters:", "\"" + strTemplate + "\"",
            "Directory:", "",         "Error:",      StartFailureMessage(nErrno)};
}

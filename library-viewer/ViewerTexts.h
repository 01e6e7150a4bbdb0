/*
 * Holds the fixed texts and captions of the viewer's message boxes and hints, and builds the one
 * question that depends on a count. The constants are inline, so the files that include them share
 * one definition of each.
 */
#pragma once
// The viewer's own messages, as the user reads them.

#include <string>

inline constexpr const char* kReadOnlyWarning =
    "This function is disabled if startup is performed by a user lacking administrator rights. ";
// Folder names are unique in the whole table, so a name can be taken by a folder in another branch
// that the user does not see beside the new one.
inline constexpr const char* kNameTakenWarning =
    "You cannot use a folder name that already exits in the database";
inline constexpr const char* kRemoveFolderQuestion =
    "Removing this Folder will remove all sub folders below it.\r\rNo shapes will be removed from your "
    "computer.\r\rDo you wish to continue?";
inline constexpr const char* kNoDatabase =
    "Cannot connect to the database.  Please call support and give them error number: 001";
inline constexpr const char* kReinstall = "Please re-install the Voltari";
inline constexpr const char* kForceUpdateQuestion = "Force a web update?";
inline constexpr const char* kNoConnection =
    "You do not currently have an internet connection.\r\rPlease connect to the internet and try again.";
inline constexpr const char* kThumbnailsMissing =
    "The requested file and the default file are both missing.  Please reinstall the thumbnail images.";
// The two hints are marked up with HTML tags, unlike the messages above, which break their lines
// with \r.
inline constexpr const char* kMyDigitalDesignsHint = "<FONT color=\"#0080C0\"><P align=\"center\">This is "
                                                     "your library of<BR>Digital Designs purchased<BR>from "
                                                     "Ostrane America.</P></FONT>";
inline constexpr const char* kSearchResultsHint =
    "<FONT color=\"#0080C0\"><P align=\"center\"><BR>Searching Results</P></FONT>";

// Ends in a line break, so text appended to it starts on a line of its own.
inline constexpr const char* kHelpPageMissing = "The help page cannot be found:\n";

inline constexpr const char* kWarningCaption = "Warning";
inline constexpr const char* kErrorCaption = "Error";
inline constexpr const char* kConfirmationCaption = "Confirmation";
inline constexpr const char* kInformationCaption = "Information";

// The question before unfiling n designs: " shape" for one, " shapes" for more.
inline std::string DeleteShapesQuestion(size_t nCount) {
    // The word brings its own leading space, so it joins directly to the number and to "the": 1
    // gives "1 shape" and "the shape", 3 gives "3 shapes" and "the shapes". Zero takes the plural.
    const std::string s = nCount == 1 ? " shape" : " shapes";
    return "You have chosen to detete " + std::to_string(nCount) + s + "." + "\r\r" +
           "This will not remove the" + s + " from your computer and the" + s +
           " will still be found in My Library." + "\r\r" + "Do you wish to continue?";
}

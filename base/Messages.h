#pragma once
// Every message text the program shows, in one place, and the filling in of their placeholders.

#include <string>

namespace msg {
inline constexpr const char* kApplicationTitle = "Pixane";
inline constexpr const char* kSelectorCaption = "Pixane 2.1 Win9x/NT";

// Picture loading
inline constexpr const char* kUnknownExtension = "Unknown picture file extension (.%s)";
inline constexpr const char* kJpegError = "JPEG error #%d";
inline constexpr const char* kBitmapInvalid = "Bitmap image is not valid";
inline constexpr const char* kIconInvalid = "Icon image is not valid";
inline constexpr const char* kMetafileInvalid = "Metafile is not valid";

// Streams and files
inline constexpr const char* kCannotOpenFile = "Cannot open file %s";
inline constexpr const char* kCannotCreateFile = "Cannot create file %s";
inline constexpr const char* kStreamRead = "Stream read error";
inline constexpr const char* kStreamWrite = "Stream write error";
inline constexpr const char* kInOutError = "I/O error %d";
inline constexpr const char* kFileNotFound = "File not found";
inline constexpr const char* kPathNotFound = "Path not found";
inline constexpr const char* kAccessDenied = "Access denied";
inline constexpr const char* kOutOfMemory = "Out of memory";

// Registry
inline constexpr const char* kRegInvalidType = "Invalid data type for '%s'";
inline constexpr const char* kRegGetFailed = "Failed to get data for '%s'";
inline constexpr const char* kRegSetFailed = "Failed to set data for '%s'";

// Arithmetic, resources, lists
inline constexpr const char* kZeroDivide = "Floating point division by zero";
inline constexpr const char* kInvalidOp = "Invalid floating point operation";
inline constexpr const char* kNoTimers = "Not enough timers available";
inline constexpr const char* kInsertLine = "Unable to insert a line";
inline constexpr const char* kListIndex = "List index out of bounds (%d)";

// Plain messages of the selection window
inline constexpr const char* kSelectFilesFirst = "Select files first...";
inline constexpr const char* kErrorOnClosing = "Error Here on closing";
inline constexpr const char* kSlideListProblem = "Problem with the Slide Show List file.";
inline constexpr const char* kEntriesNotSaved =
    "These entries were left out of the list file: a list file holds one name per line, and "
    "their names hold a line break.";
inline constexpr const char* kMoreEntriesNotSaved = "... and %1 more.";

// Labels of the selection window
inline constexpr const char* kNumberOfFiles = "Number of available files : ";
inline constexpr const char* kNumberAdded = "Number added to slide show : ";
inline constexpr const char* kMinutes = " minutes ";
inline constexpr const char* kSeconds = " seconds";

// About box: the confirmation and error dialogs of its two links
inline constexpr const char* kConfirmCaption = "Confirm";
inline constexpr const char* kErrorCaption = "Error";
inline constexpr const char* kLaunchEmailQuestion = "Do you want to launch your email application?";
inline constexpr const char* kLaunchBrowserQuestion = "Do you want to launch your web browser?";
inline constexpr const char* kEmailLaunchFailed =
    "Failed to launch email program.Manually send email to ";  // the feedback address follows
inline constexpr const char* kBrowserLaunchFailed = "Failed to launch web browser";

// File dialogs
inline constexpr const char* kOpenListTitle = "Select TXT file containing presaved slide show.";
inline constexpr const char* kFileNameTooLong =
    "The file name is too long. Choose a name of at most 259 characters.";
}  // namespace msg

// Formats one %s or %d placeholder; the messages of this program never hold more than one.
std::string formatMessage(const char* pattern, const std::string& argument);
std::string formatMessage(const char* pattern, long long argument);

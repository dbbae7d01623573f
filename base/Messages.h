#pragma once
// Every message text the program shows, in one place, and the filling in of their placeholders.

#include <string>

namespace msg {
inline constexpr const char* ApplicationTitle = "Pixane";
inline constexpr const char* SelectorCaption = "Pixane 2.1 Win9x/NT";

// Picture loading
inline constexpr const char* UnknownExtension = "Unknown picture file extension (.%s)";
inline constexpr const char* JpegError = "JPEG error #%d";
inline constexpr const char* BitmapInvalid = "Bitmap image is not valid";
inline constexpr const char* IconInvalid = "Icon image is not valid";
inline constexpr const char* MetafileInvalid = "Metafile is not valid";

// Streams and files
inline constexpr const char* CannotOpenFile = "Cannot open file %s";
inline constexpr const char* CannotCreateFile = "Cannot create file %s";
inline constexpr const char* StreamRead = "Stream read error";
inline constexpr const char* StreamWrite = "Stream write error";
inline constexpr const char* InOutError = "I/O error %d";
inline constexpr const char* FileNotFound = "File not found";
inline constexpr const char* PathNotFound = "Path not found";
inline constexpr const char* AccessDenied = "Access denied";
inline constexpr const char* OutOfMemory = "Out of memory";

// Registry
inline constexpr const char* RegInvalidType = "Invalid data type for '%s'";
inline constexpr const char* RegGetFailed = "Failed to get data for '%s'";
inline constexpr const char* RegSetFailed = "Failed to set data for '%s'";

// Arithmetic, resources, lists
inline constexpr const char* ZeroDivide = "Floating point division by zero";
inline constexpr const char* InvalidOp = "Invalid floating point operation";
inline constexpr const char* NoTimers = "Not enough timers available";
inline constexpr const char* InsertLine = "Unable to insert a line";
inline constexpr const char* ListIndex = "List index out of bounds (%d)";

// Plain messages of the selection window
inline constexpr const char* SelectFilesFirst = "Select files first...";
inline constexpr const char* ErrorOnClosing = "Error Here on closing";
inline constexpr const char* SlideListProblem = "Problem with the Slide Show List file.";
inline constexpr const char* EntriesNotSaved =
    "These entries were left out of the list file: a list file holds one name per line, and "
    "their names hold a line break.";
inline constexpr const char* MoreEntriesNotSaved = "... and %1 more.";

// Labels of the selection window
inline constexpr const char* NumberOfFiles = "Number of available files : ";
inline constexpr const char* NumberAdded = "Number added to slide show : ";
inline constexpr const char* Minutes = " minutes ";
inline constexpr const char* Seconds = " seconds";

// About box: the confirmation and error dialogs of its two links
inline constexpr const char* ConfirmCaption = "Confirm";
inline constexpr const char* ErrorCaption = "Error";
inline constexpr const char* LaunchEmailQuestion = "Do you want to launch your email application?";
inline constexpr const char* LaunchBrowserQuestion = "Do you want to launch your web browser?";
inline constexpr const char* EmailLaunchFailed =
    "Failed to launch email program.Manually send email to ";  // the feedback address follows
inline constexpr const char* BrowserLaunchFailed = "Failed to launch web browser";

// File dialogs
inline constexpr const char* OpenListTitle = "Select TXT file containing presaved slide show.";
inline constexpr const char* FileNameTooLong =
    "The file name is too long. Choose a name of at most 259 characters.";
}  // namespace msg

// Formats one %s or %d placeholder; the messages of this program never hold more than one.
std::string formatMessage(const char* pattern, const std::string& argument);
std::string formatMessage(const char* pattern, long long argument);

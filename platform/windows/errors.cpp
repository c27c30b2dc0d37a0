/*
 * Turns a Windows error number into a failure code of the program or into one line of words. Both
 * are linear searches of a constant table, with a fallback for a number not listed: a fixed code
 * for the one, the system's own message for the other. The create variant starts from the general
 * code and folds two results into one. The number comes in as an argument, so a caller must fetch
 * it before another system call replaces it.
 */
#include "platform/windows/errors.h"

#include <windows.h>

#include <string>

#include "base/failurecodes.h"
#include "platform/windows/widetext.h"

namespace {

struct errorentry {
    DWORD error;
    int code;
};

// A medium the system reports write-protected, or a file or folder the user may not write,
// is the diskette's write-protect tab; a drive without its medium (or a network drive gone)
// is a drive that is not ready; whatever else the system reports for the disk is a media
// error.
const errorentry errortable[] = {
    {ERROR_FILE_NOT_FOUND, err::filenotfound},     {ERROR_PATH_NOT_FOUND, err::filenotfound},
    {ERROR_INVALID_DRIVE, err::filenotfound},      {ERROR_INVALID_NAME, err::filenotfound},
    {ERROR_BAD_PATHNAME, err::filenotfound},       {ERROR_DIRECTORY, err::filenotfound},
    {ERROR_FILENAME_EXCED_RANGE, err::filenotfound}, {ERROR_BAD_NETPATH, err::filenotfound},
    {ERROR_BAD_NET_NAME, err::filenotfound},       {ERROR_CANT_RESOLVE_FILENAME, err::filenotfound},
    {ERROR_ACCESS_DENIED, err::writeprotect},      {ERROR_WRITE_PROTECT, err::writeprotect},
    {ERROR_FILE_READ_ONLY, err::writeprotect},     {ERROR_NOT_READY, err::notready},
    {ERROR_NO_MEDIA_IN_DRIVE, err::notready},      {ERROR_MEDIA_CHANGED, err::notready},
    {ERROR_DEV_NOT_EXIST, err::notready},          {ERROR_DEVICE_NOT_CONNECTED, err::notready},
    {ERROR_NETNAME_DELETED, err::notready},        {ERROR_UNEXP_NET_ERR, err::notready},
    {ERROR_HANDLE_DISK_FULL, err::diskfull},       {ERROR_DISK_FULL, err::diskfull},
    {1295 /* the disk quota */, err::diskfull},   {ERROR_FILE_TOO_LARGE, err::diskfull},
    {ERROR_TOO_MANY_OPEN_FILES, err::toomanyfiles}, {ERROR_FILE_EXISTS, err::toomanyfiles},
    {ERROR_ALREADY_EXISTS, err::toomanyfiles},     {ERROR_CANNOT_MAKE, err::toomanyfiles},
    {ERROR_SHARING_VIOLATION, err::toomanyfiles},  {ERROR_LOCK_VIOLATION, err::toomanyfiles},
    {ERROR_IO_DEVICE, err::deviceio},              {ERROR_NOT_ENOUGH_MEMORY, err::outofmemory},
    {ERROR_OUTOFMEMORY, err::outofmemory},         {ERROR_CRC, err::mediaerror},
    {ERROR_SECTOR_NOT_FOUND, err::mediaerror},     {ERROR_READ_FAULT, err::mediaerror},
    {ERROR_WRITE_FAULT, err::mediaerror},          {ERROR_GEN_FAILURE, err::mediaerror},
};

struct wordsentry {
    DWORD error;
    const char* words;
};

// Keyed by the system's error, since one code can cover different words: ERROR_ACCESS_DENIED and
// ERROR_WRITE_PROTECT are both err::writeprotect above, but read differently here. An error may
// stand in one table only, as ERROR_BROKEN_PIPE does.
const wordsentry wordstable[] = {
    {ERROR_FILE_NOT_FOUND, "No such file or directory"},
    {ERROR_PATH_NOT_FOUND, "No such file or directory"},
    {ERROR_INVALID_DRIVE, "No such file or directory"},
    {ERROR_INVALID_NAME, "No such file or directory"},
    {ERROR_BAD_PATHNAME, "No such file or directory"},
    {ERROR_BAD_NETPATH, "No such file or directory"},
    {ERROR_BAD_NET_NAME, "No such file or directory"},
    {ERROR_DIRECTORY, "Not a directory"},
    {ERROR_FILENAME_EXCED_RANGE, "File name too long"},
    {ERROR_ACCESS_DENIED, "Permission denied"},
    {ERROR_WRITE_PROTECT, "Read-only file system"},
    {ERROR_FILE_READ_ONLY, "Permission denied"},
    {ERROR_NOT_READY, "No medium found"},
    {ERROR_NO_MEDIA_IN_DRIVE, "No medium found"},
    {ERROR_HANDLE_DISK_FULL, "No space left on device"},
    {ERROR_DISK_FULL, "No space left on device"},
    {1295 /* the disk quota */, "Disk quota exceeded"},
    {ERROR_FILE_TOO_LARGE, "File too large"},
    {ERROR_TOO_MANY_OPEN_FILES, "Too many open files"},
    {ERROR_FILE_EXISTS, "File exists"},
    {ERROR_ALREADY_EXISTS, "File exists"},
    {ERROR_SHARING_VIOLATION, "Device or resource busy"},
    {ERROR_LOCK_VIOLATION, "Device or resource busy"},
    {ERROR_NOT_ENOUGH_MEMORY, "Cannot allocate memory"},
    {ERROR_OUTOFMEMORY, "Cannot allocate memory"},
    {ERROR_IO_DEVICE, "Input/output error"},
    {ERROR_CRC, "Input/output error"},
    {ERROR_READ_FAULT, "Input/output error"},
    {ERROR_WRITE_FAULT, "Input/output error"},
    {ERROR_GEN_FAILURE, "Input/output error"},
    {ERROR_BROKEN_PIPE, "Broken pipe"},
    {ERROR_NO_DATA, "Broken pipe"},
    {ERROR_INVALID_HANDLE, "Bad file descriptor"},
};

}  // namespace

// The table is asked first, so a listed error reads the same whatever language the system's
// messages are in.
std::string windowswords(std::uint32_t error) {
    for (const auto& e : wordstable)
        if (e.error == error) return e.words;
    wchar_t* text = nullptr;
    // The system allocates the text and returns its length. On failure n is 0 and text stays null,
    // which ends in the "Unknown error" words. No insert arguments are passed, so marks such as %1
    // have to stay unexpanded.
    DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // One line, without the period at its end: as a POSIX system words a fault.
    std::wstring line(text != nullptr ? text : L"", n);
    // Breaks become blanks first, so that the trim below can take "Not done.\r\n" down to "Not
    // done".
    for (wchar_t& c : line)
        if (c == L'\r' || c == L'\n') c = L' ';
    std::string words = narrow(line);
    // The line holds its own copy, so the system's buffer can be released here.
    if (text != nullptr) LocalFree(text);
    while (!words.empty() && (words.back() == ' ' || words.back() == '.')) words.pop_back();
    return words.empty() ? "Unknown error " + std::to_string(error) : words;
}

// ERROR_SUCCESS is not listed and would come back as err::mediaerror, so this is for calls that
// have failed.
int windowserror(std::uint32_t error) {
    for (const auto& e : errortable)
        if (e.error == error) return e.code;
    return err::mediaerror;
}

int windowscreateerror(std::uint32_t error) {
    int code = windowserror(error);
    // ERROR_DISK_FULL gives err::diskfull and leaves as err::toomanyfiles; ERROR_ACCESS_DENIED
    // stays err::writeprotect. windowsdrives::create folds a folder that is not found in the same
    // way.
    if (code == err::diskfull || code == err::filenotfound) return err::toomanyfiles;
    return code;
}

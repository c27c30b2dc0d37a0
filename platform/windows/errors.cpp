#include "platform/windows/errors.h"

#include <windows.h>

#include "base/failurecodes.h"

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

}  // namespace

int windowserror(std::uint32_t error) {
    for (const auto& e : errortable)
        if (e.error == error) return e.code;
    return err::mediaerror;
}

int windowscreateerror(std::uint32_t error) {
    int code = windowserror(error);
    if (code == err::diskfull || code == err::filenotfound) return err::toomanyfiles;
    return code;
}

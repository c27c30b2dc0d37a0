#include "platform/posix/errors.h"

#include <cerrno>
#include <iterator>

namespace {

struct errorentry {
    int error;
    int code;
};

// A read-only mount or a directory the user may not write is the write-protect tab of the
// diskette; a missing medium is a drive that is not ready; whatever else the host reports
// for the disk is a media error.
const errorentry errortable[] = {
    {ENOENT, 53},    {ENOTDIR, 53},   {EISDIR, 53},  {ELOOP, 53},     {EROFS, 70},
    {EACCES, 70},    {EPERM, 70},     {ENOSPC, 61},  {EDQUOT, 61},    {EFBIG, 61},
    {EIO, 72},       {ENXIO, 71},     {ENODEV, 71},  {ENOMEDIUM, 71}, {EMFILE, 67},
    {ENFILE, 67},    {EEXIST, 67},    {ENOMEM, 7},
};

}  // namespace

int errorcode(int error) {
    for (const auto& e : errortable)
        if (e.error == error) return e.code;
    return 72;
}

int createcode(int error) {
    if (error == ENOSPC || error == EDQUOT) return 67;
    int code = errorcode(error);
    return code == 53 ? 67 : code;
}

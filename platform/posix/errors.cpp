#include "platform/posix/errors.h"

#include <cerrno>
#include <iterator>

#include "base/failurecodes.h"

namespace {

struct errorentry {
    int error;
    int code;
};

// A read-only mount or a directory the user may not write is the write-protect tab of the
// diskette; a missing medium is a drive that is not ready; whatever else the host reports
// for the disk is a media error.
const errorentry errortable[] = {
    {ENOENT, err::filenotfound},    {ENOTDIR, err::filenotfound}, {EISDIR, err::filenotfound},
    {ELOOP, err::filenotfound},     {EROFS, err::writeprotect},   {EACCES, err::writeprotect},
    {EPERM, err::writeprotect},     {ENOSPC, err::diskfull},      {EDQUOT, err::diskfull},
    {EFBIG, err::diskfull},         {EIO, err::mediaerror},       {ENXIO, err::notready},
    {ENODEV, err::notready},        {ENOMEDIUM, err::notready},   {EMFILE, err::toomanyfiles},
    {ENFILE, err::toomanyfiles},    {EEXIST, err::toomanyfiles},  {ENOMEM, err::outofmemory},
};

}  // namespace

int errorcode(int error) {
    for (const auto& e : errortable)
        if (e.error == error) return e.code;
    return err::mediaerror;
}

int createcode(int error) {
    if (error == ENOSPC || error == EDQUOT) return err::toomanyfiles;
    int code = errorcode(error);
    return code == err::filenotfound ? err::toomanyfiles : code;
}

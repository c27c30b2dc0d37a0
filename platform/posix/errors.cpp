#include "platform/posix/errors.h"

#include <cerrno>
#include <cstring>
#include <iterator>

#include "base/failurecodes.h"

namespace {

struct errorentry {
    int error;
    int code;     // of any call
    int opening;  // of an open for reading
    int created;  // of a creation
};

// A read-only mount or a directory the user may not write is the write-protect tab of the
// diskette; a missing medium is a drive that is not ready; whatever else the host reports
// for the disk is a media error. A folder or a file that the user may not even read is not
// there for the program, as a folder is not, rather than a write-protected disk to try
// again. A file that cannot be made for want of an entry or of room for one is one more way
// it cannot be created, not the full disk that running out of space while writing is.
const errorentry errortable[] = {
    {ENOENT, err::filenotfound, err::filenotfound, err::toomanyfiles},
    {ENOTDIR, err::filenotfound, err::filenotfound, err::toomanyfiles},
    {EISDIR, err::filenotfound, err::filenotfound, err::toomanyfiles},
    {ELOOP, err::filenotfound, err::filenotfound, err::toomanyfiles},
    {EROFS, err::writeprotect, err::writeprotect, err::writeprotect},
    {EACCES, err::writeprotect, err::filenotfound, err::writeprotect},
    {EPERM, err::writeprotect, err::filenotfound, err::writeprotect},
    {ENOSPC, err::diskfull, err::diskfull, err::toomanyfiles},
    {EDQUOT, err::diskfull, err::diskfull, err::toomanyfiles},
    {EFBIG, err::diskfull, err::diskfull, err::diskfull},
    {EIO, err::mediaerror, err::mediaerror, err::mediaerror},
    {ENXIO, err::notready, err::notready, err::notready},
    {ENODEV, err::notready, err::notready, err::notready},
    {ENOMEDIUM, err::notready, err::notready, err::notready},
    {EMFILE, err::toomanyfiles, err::toomanyfiles, err::toomanyfiles},
    {ENFILE, err::toomanyfiles, err::toomanyfiles, err::toomanyfiles},
    {EEXIST, err::toomanyfiles, err::toomanyfiles, err::toomanyfiles},
    {ENOMEM, err::outofmemory, err::outofmemory, err::outofmemory},
};

const errorentry* entryof(int error) {
    for (const auto& e : errortable)
        if (e.error == error) return &e;
    return nullptr;
}

}  // namespace

int errorcode(int error) {
    const errorentry* e = entryof(error);
    return e != nullptr ? e->code : err::mediaerror;
}

int openingcode(int error) {
    const errorentry* e = entryof(error);
    return e != nullptr ? e->opening : err::mediaerror;
}

int createcode(int error) {
    const errorentry* e = entryof(error);
    return e != nullptr ? e->created : err::mediaerror;
}

std::string errorwords(int error) { return std::strerror(error); }

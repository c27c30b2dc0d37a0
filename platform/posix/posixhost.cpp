#include "platform/posix/posixhost.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/posix/blockio.h"
#include "platform/posix/errors.h"
#include "platform/posix/hostcopy.h"
#include "platform/posix/lettinggo.h"
#include "platform/posix/samefile.h"
#include "platform/posix/shownname.h"
#include "platform/posix/temporarycopy.h"

namespace {

class posixdocument final : public copyhost::document {
public:
    ~posixdocument() override { closedocument(file); }
    bool read(std::uint64_t at, std::uint8_t* buffer, std::size_t want, std::size_t& got) override {
        return readall(file.fd, buffer, want, at, size, got) == 0;
    }
    hostdocument file;
};

class posixcopy final : public copyhost::copy {
public:
    // Not finished: the copy goes.
    ~posixcopy() override {
        closecopy(place);
        abandoncopy(place);
    }
    copyplace place;
};

}  // namespace

void posixhost::begin(std::span<char* const> documents, const std::string& output,
                      std::function<std::string(std::size_t)> copyof) {
    // Before anything is opened: no file of the program's own may take a standard stream's
    // number.
    keepstandardstreams();
    removetemporaryonsignals();
    names = documents;
    copyname = copyof;
    called = std::make_unique<namedfiles>(documents, std::move(copyof), folding);
    if (!output.empty()) {
        int fd = streamdescriptor(output);
        // Only a stream the shell opened: the program's own descriptors are no copy.
        if (fd >= 0) streamopen = ::fcntl(fd, F_GETFD) != -1;
    }
}

std::string posixhost::shown(const std::string& name) { return shownname(name); }

bool posixhost::isstandardoutput(const std::string& name) { return ::isstandardoutput(name); }

hostresult posixhost::streamowner(int fd) {
    // Standard output and standard error are looked for in one pass over the call's names,
    // at the first question: each name is looked at once for both.
    if (fd == 1 || fd == 2) {
        if (!ownersknown) {
            const int both[] = {1, 2};
            findowners(both, streamowners, 2);
            ownersknown = true;
        }
        return streamowners[fd - 1];
    }
    hostresult found;
    findowners(&fd, &found, 1);
    return found;
}

void posixhost::findowners(const int* streams, hostresult* found, std::size_t count) {
    struct watched {
        struct stat stream {};
        std::string named;  // the name the stream was opened by, for a folder that folds case
        bool open = false;  // a regular file whose owner is still looked for
    };
    watched w[2];
    std::size_t looking = 0;
    for (std::size_t s = 0; s < count; ++s) {
        found[s] = {};
        if (::fstat(streams[s], &w[s].stream) != 0 || !S_ISREG(w[s].stream.st_mode)) continue;
        char self[40], target[PATH_MAX + 1];
        std::snprintf(self, sizeof self, "/proc/self/fd/%d", streams[s]);
        ssize_t n = ::readlink(self, target, PATH_MAX);
        if (n > 0) w[s].named.assign(target, static_cast<std::size_t>(n));
        w[s].open = true;
        ++looking;
    }
    auto same = [&](const watched& ws, const std::string& name, const struct stat& st) {
        if (identityof(st) == identityof(ws.stream)) return true;
        return !ws.named.empty() && ws.named[0] == '/' && maybeonefile(ws.named, ws.stream, name, st, folding);
    };
    for (std::size_t i = 0; i < names.size() && looking > 0; ++i) {
        std::string doc = names[i];
        struct stat st {};
        bool regular = false;
        if (doc == "-") {
            regular = ::fstat(0, &st) == 0 && S_ISREG(st.st_mode);
            called->lookedat(i, nullptr);
        } else {
            bool there = ::stat(doc.c_str(), &st) == 0;
            regular = there && S_ISREG(st.st_mode);
            called->lookedat(i, there ? &st : nullptr);
        }
        for (std::size_t s = 0; s < count; ++s) {
            if (!w[s].open || !regular) continue;
            bool isdocument = doc == "-" ? identityof(st) == identityof(w[s].stream) : same(w[s], doc, st);
            if (isdocument) {
                found[s] = {hostresult::ofdocument, {}, {}, i};
                w[s].open = false;
                --looking;
            }
        }
        if (looking == 0) break;
        std::string copied = copyname(i);
        if (copied.empty() || streamdescriptor(copied) >= 0) continue;
        if (::lstat(copied.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        for (std::size_t s = 0; s < count; ++s) {
            if (w[s].open && same(w[s], copied, st)) {
                found[s] = {hostresult::ofcopy, {}, {}, i};
                w[s].open = false;
                --looking;
            }
        }
    }
}

hostresult posixhost::open(const std::string& name, std::uint64_t most,
                           std::unique_ptr<document>& opened) {
    auto d = std::make_unique<posixdocument>();
    hostresult r = opendocument(name, d->file, most);
    d->size = d->file.size;
    d->identity = d->file.identity;
    opened = std::move(d);
    return r;
}

hostresult posixhost::place(std::size_t index, const std::string& name, document& of, bool keepexisting,
                            std::unique_ptr<copy>& placed) {
    const hostdocument& in = static_cast<posixdocument&>(of).file;
    auto out = std::make_unique<posixcopy>();
    bool stream = streamdescriptor(name) >= 0;
    if (stream && !streamopen) return failed(hostresult::notopened, EBADF);
    hostresult f;
    if (stream) {
        f = placecopy(name, in, keepexisting, temporaries, out->place);
    } else {
        // The copy's own name, a link not followed (a link there is refused as it is
        // placed): one look for whose it is and for where the copy goes.
        struct stat st {};
        bool there = ::lstat(name.c_str(), &st) == 0;
        fileidentity now = there ? identityof(st) : fileidentity{};
        // The document itself under another spelling of its name, or through an overlay.
        if (there && S_ISREG(st.st_mode) && std::strcmp(names[index], "-") != 0 &&
            maybeonefile(names[index], in.status, name, st, folding))
            return {hostresult::isdocument, {}, {}, 0};
        namedfiles::owner o = called->find(index, name, now);
        if (o.what == namedfiles::owner::document) return {hostresult::ofdocument, {}, {}, o.index};
        if (o.what == namedfiles::owner::copy) return {hostresult::ofcopy, {}, {}, o.index};
        called->claim(index);
        f = placecopy(name, there ? &st : nullptr, in, keepexisting, temporaries, out->place);
        // The file the claimed copy is from now on: the one written, or the one there.
        called->identify(index, f.ok() ? out->place.identity : now);
    }
    if (!f.ok()) return f;
    out->inpart = out->place.temporary.empty() && !stream;
    placed = std::move(out);
    return {};
}

copyhost::openfiles posixhost::files(document& of, copy& to) {
    const hostdocument& in = static_cast<posixdocument&>(of).file;
    int read = disks.place(in.fd, false, in.identity, in.size);
    // A copy made under a temporary name is no file that the document could be.
    int written = disks.place(static_cast<posixcopy&>(to).place.fd, true, {}, 0);
    return {disks, read, written};
}

std::string posixhost::lastcause() {
    int e = disks.lasterror();
    return e == 0 ? std::string() : errorwords(e);
}

std::string posixhost::nospace() { return errorwords(ENOSPC); }

hostresult posixhost::close(copy& c) {
    return closecopy(static_cast<posixcopy&>(c).place);
}

hostresult posixhost::finish(copy& c, bool keepexisting) {
    return finishcopy(static_cast<posixcopy&>(c).place, keepexisting, closer);
}

hostresult posixhost::write(int stream, const std::string& line) {
    if (std::fputs(line.c_str(), stream == 2 ? stderr : stdout) >= 0) return {};
    return failed(hostresult::notopened, errno);
}

hostresult posixhost::end() {
    closer.waitforall();
    if (std::fflush(stdout) != 0) return failed(hostresult::notopened, errno);
    if (std::ferror(stdout) != 0) return failed(hostresult::notopened, EIO);
    return {};
}

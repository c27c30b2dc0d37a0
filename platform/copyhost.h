// The host's side of the copies from the shell: the documents of one call opened for reading,
// the place of each copy (a file made beside its name that takes the name only when whole, or
// a standard stream), the drives the record layer reads and writes them through, and the
// report and error lines on the standard streams. The batch run takes one copyhost and knows
// nothing more of the host: platform/posix/posixhost is the real one, a test may hand it
// another. Handles close themselves: a document goes as its handle does, and a copy not
// finished goes with its handle, leaving its name as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "platform/drives.h"

// How a call of the host ended: done, or what kept it from its work, with the host's own
// words for a failure of its own (cause) and, where the copy's name is taken by another file
// of the call, whose (index).
struct hostresult {
    enum kind {
        done,
        notopened,    // the open, the creation, the rename or the write failed: cause says why
        unreadable,   // the document cannot be looked at or read: cause says why
        folder,       // a folder, not a document or a copy
        notregular,   // a FIFO, a device, a socket
        notkept,      // standard input could not be kept in keptin: cause says why
        isdocument,   // the copy would be the document itself under another name
        linked,       // the copy's name is a symbolic link
        inuse,        // another run holds the copy
        kept,         // there already, and not to be replaced
        ofdocument,   // the copy's name is the document at index of this call
        ofcopy,       // the copy's name is the copy of the document at index, claimed before
    } what = done;
    std::string cause;
    std::string keptin;
    std::size_t index = 0;

    hostresult() = default;
    hostresult(kind w, std::string c = {}, std::string k = {}, std::size_t i = 0)
        : what(w), cause(std::move(c)), keptin(std::move(k)), index(i) {}
    bool ok() const { return what == done; }
};

class copyhost {
public:
    // A document open for reading.
    class document {
    public:
        virtual ~document() = default;
        std::uint64_t size = 0;
        fileidentity identity;
        // Up to want bytes from position at into buffer, fewer only at the end of the
        // document; false when the read failed.
        virtual bool read(std::uint64_t at, std::uint8_t* buffer, std::size_t want,
                          std::size_t& got) = 0;
    };
    // A copy being written. Gone with its handle unless finished; a copy written straight
    // (a stream, or where no temporary could be) is then left as far as it came.
    class copy {
    public:
        virtual ~copy() = default;
        bool inpart = false;  // written straight into a file of its own name
    };

    copyhost() = default;
    copyhost(const copyhost&) = delete;
    copyhost& operator=(const copyhost&) = delete;
    virtual ~copyhost() = default;

    // Before anything is opened: the call's documents (their names as the command line holds
    // them, "-" standard input), the copy each gets (copyof: empty when none) and the one
    // name given for all of them (output, or empty).
    virtual void begin(std::span<char* const> documents, const std::string& output,
                       std::function<std::string(std::size_t)> copyof) = 0;
    // A host name as a line of text may show it.
    virtual std::string shown(const std::string& name) = 0;
    // Where the file's own name begins in a host name, past its folders: after the last
    // '/' on a POSIX host (a host with other separators says so).
    virtual std::size_t ownnameat(const std::string& name) {
        std::size_t slash = name.rfind('/');
        return slash == std::string::npos ? 0 : slash + 1;
    }
    // Whether name stands for standard output.
    virtual bool isstandardoutput(const std::string& name) = 0;
    // Whose file standard output (stream 1) or standard error (2) is: a document of the call
    // (ofdocument), a file that the copy of the document at index would replace (ofcopy),
    // or neither (done).
    virtual hostresult streamowner(int stream) = 0;

    // Opens the document named name for reading, no further than most bytes of standard
    // input kept.
    virtual hostresult open(const std::string& name, std::uint64_t most,
                            std::unique_ptr<document>& opened) = 0;
    // Where the copy named name of the document at index goes; keepexisting: a file there is
    // kept.
    virtual hostresult place(std::size_t index, const std::string& name, document& of,
                             bool keepexisting, std::unique_ptr<copy>& placed) = 0;
    // The drives that read the document and write the copy (the same drives for every copy
    // of the call), with the two open on them.
    struct openfiles {
        drives& disks;
        int document;  // the handle of the document
        int copy;      // of the copy, new and empty
    };
    virtual openfiles files(document& of, copy& to) = 0;
    // The host's words for the failure of the drives' last call, empty when none failed; and
    // whether the last read failed because the document has shrunk since it was opened.
    virtual std::string lastcause() = 0;
    virtual bool changed() = 0;
    // The host's words for a full disk.
    virtual std::string nospace() = 0;
    // Closes the copy's file (never a standard stream).
    virtual hostresult close(copy& c) = 0;
    // The whole, closed copy takes its name; the copy is released in every case.
    virtual hostresult finish(copy& c, bool keepexisting) = 0;

    // Writes a line to standard output (1) or standard error (2); a failure's cause is the
    // host's words for it.
    virtual hostresult write(int stream, const std::string& line) = 0;
    // After the last document: every replaced copy let go, and standard output flushed.
    virtual hostresult end() = 0;
};

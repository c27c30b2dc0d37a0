// The host's files of a copy from the shell: the document opened for reading (standard input
// kept in a file of its own when it cannot be read at block positions), and the place of its
// copy: a regular file made under a temporary name beside it (platform/posix/temporarycopy),
// or standard output, a pipe or a device written straight.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/drives.h"

// The folder of a host path with its last slash ("" when it has none), and the name after it.
std::string folderof(const std::string& path);
std::string ownname(const std::string& path);

// "-" is standard input.
struct hostdocument {
    int fd = -1;
    bool ours = false;  // closed by closedocument
    fileidentity identity;
    std::uint64_t size = 0;
    mode_t mode = 0666;  // its permission bits (0666 for a pipe)
};

// What kept a document from being opened, with the errno that told it.
struct documentfault {
    enum kind {
        none,
        notopened,   // the open failed
        unreadable,  // the file cannot be looked at or read
        folder,      // a folder, not a document
        notregular,  // a FIFO, a device, a socket
        notkept,     // standard input could not be kept in keptin
    } what = none;
    int error = 0;
    std::string keptin;
};

// Opens path for reading without ever waiting on a FIFO or a device. Standard input that
// cannot be read at block positions is first read into a file of its own in $TMPDIR (or
// /tmp), no further than most bytes. On a fault d may hold a descriptor: closedocument
// closes it.
documentfault opendocument(const std::string& path, hostdocument& d, std::uint64_t most);
void closedocument(hostdocument& d);

// The descriptor that a name of a standard stream stands for, as the shell opened it: "-"
// and /dev/stdout are 1, /dev/stderr is 2, /dev/fd/N and /proc/self/fd/N are N; -1 for any
// other name.
int streamdescriptor(const std::string& name);

// The folder last resolved, and what it resolved to: documents of one folder share it.
struct folderplace {
    std::string folder;
    std::string place;
};

// The path of name as the file system finds it: its folder's links resolved, its own part as
// it is. The name itself when its folder cannot be found. The folder is looked up again
// only when it is not the one last resolved in last.
std::string placeofname(const std::string& name, folderplace& last);

// Whether name stands for standard output: a name of that stream, or of any descriptor or
// file that is the file standard output is.
bool isstandardoutput(const std::string& name);

// Standard input, output and error that the program was started without are taken by
// /dev/null, opened so that a read or a write on them fails, as it would have: no file the
// program opens takes their numbers.
void keepstandardstreams();

// A file of one call, known by its path as the file system finds it and by its identity
// once it is there: given is the name a line tells it by.
struct namedfile {
    std::string given;
    std::string place;
    fileidentity identity;  // all zero while it is not there
};

// The file path as it is now, told as given: a link followed to what it stands for when
// follow is true, else the link itself.
namedfile namefile(const std::string& given, const std::string& path, bool follow,
                   folderplace& last);

// Files of one call, each found again by its place or its identity in constant time. A call
// may name ten thousand documents: each file costs a few dozen bytes, its folder's path is
// kept once for all the files in it, and the name a line tells it by is the caller's.
class namedfiles {
public:
    // Room for as many files, so that the set is made at once.
    void reserve(std::size_t files);
    // Adds f as the next number (0 for the first), told as owner, which must outlive the set.
    void add(const namedfile& f, const std::string& owner);
    // The file added first that f is, the same path or the same file under another name,
    // leaving out the one added as number skip: its owner, or nullptr when none is.
    const std::string* find(const namedfile& f, std::size_t skip = SIZE_MAX) const;
    // The identity the file added as number has now that it is there, in place of the one it
    // had before.
    void identify(std::size_t number, const fileidentity& identity);
    std::size_t size() const { return entries.size(); }

private:
    struct entry {
        std::uint32_t folder;      // in folderindex, or none
        std::uint32_t nameat;      // its own name in names
        std::uint32_t namelength;
        const std::string* owner;
        fileidentity identity;
    };
    // The place f stands for, split into its folder's number (or none) and its own name.
    bool splitplace(const std::string& place, std::uint32_t& folder, std::string_view& name) const;
    std::string_view nameof(const entry& e) const { return {names.data() + e.nameat, e.namelength}; }
    static bool hasplace(const entry& e);
    static std::size_t placehash(std::uint32_t folder, std::string_view name);
    static std::size_t identityhash(const fileidentity& i);
    void insert(std::vector<std::uint32_t>& slots, std::size_t hash, std::uint32_t at);
    void grow(std::vector<std::uint32_t>& slots, bool byplace);
    // Enters the entry at under hash, growing slots when they would be more than half full.
    void index(std::vector<std::uint32_t>& slots, std::size_t& filled, std::size_t hash, std::uint32_t at);

    std::vector<entry> entries;
    std::string names;                // the own names, one after another
    // Each folder's place, ending in '/', and its number.
    std::unordered_map<std::string, std::uint32_t> folderindex;
    // Open addressing: each slot an entry's index + 1, or 0 when free; at most half full.
    std::vector<std::uint32_t> byplace, byidentity;
    std::size_t placed = 0, identified = 0;
};

// Where a copy goes.
struct copyplace {
    int fd = -1;
    bool stream = false;       // a descriptor as the shell opened it: never closed or cut
    std::string temporary;     // empty: written straight
    std::string target;        // the name the temporary takes when whole
    int earlier = -1;          // the copy there before, held until the temporary has its name
    fileidentity identity;     // the file written: the stream, the device or the temporary
};

struct placefault {
    enum kind {
        none,
        isdocument,  // the copy would be the document itself under another name
        folder,      // the copy's name is a folder
        link,        // the copy's name is a symbolic link
        inuse,       // another run holds the copy
        kept,        // there already, and not to be replaced
        notopened,   // the copy cannot be opened or its temporary made
    } what = none;
    int error = 0;
};

// Where the copy named copy of the document is written. A standard stream is written as
// the shell opened it (appending where it appends). A name that is a symbolic link is
// refused. A device or a FIFO is written straight. A regular copy is made under a temporary
// name beside it, granting no more than the document: its read and write bits less the
// umask. An earlier copy of that name is held as the interactive run holds its copy, and
// the new one gets its mode, and its owner and group where the user may give them (group
// and others' bits go when the group cannot be kept, so that nobody gains); kept when
// keep is true.
placefault placecopy(const std::string& copy, const fileidentity& document, mode_t documentmode,
                     bool keep, copyplace& p);

// The whole copy (its descriptor closed) takes its name: none, kept (keep, and a file of
// that name has come since), inuse, or notopened with the errno of the rename. The
// temporary is gone in every case but none; the earlier copy is let go in every case.
placefault finishcopy(copyplace& p, bool keep);

// The copy that is not whole goes.
void abandoncopy(copyplace& p);

// Closes the copy's descriptor (never a standard stream's): 0, or the errno of the close.
int closecopy(copyplace& p);

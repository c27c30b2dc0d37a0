// The PC's disk drives on host folders: drives A to D (and the current drive, A) all name
// one directory unless a drive is given a folder of its own; E to Z name no drive until
// they are given one. Names are looked up part by part inside the drive's folder.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/drives.h"
#include "platform/handletable.h"
#include "platform/posix/samefile.h"
#include "platform/posix/temporarycopy.h"

class posixdrives final : public drives {
public:
    explicit posixdrives(const std::string& directory = ".");
    ~posixdrives() override;

    // Gives drive letter ('A' to 'Z', either case) the host folder of its own, in place of
    // what it named before. Returns 0, 53 when there is no such folder or it is no folder,
    // or the code of a failure to open it. The folder is looked up by its path again at
    // each opening and held only while a name is looked up in it, so that a disk mounted,
    // unmounted or replaced on it is seen at the next opening.
    int givefolder(char letter, const std::string& folder);
    // Why the host path folder cannot be given to a drive ("no such folder", "not a folder"
    // or the host's words), or an empty text when it can be looked at as a folder.
    static std::string folderfault(const std::string& folder);

    // The calls of the drives. create makes a file that may be read and written by whom
    // the file opened last for reading, and still open, may (the document the copy is made
    // from), less the umask, in the document's group where the user may give it (else with
    // the group's bits no more than the document's others' bits); 0666 less the umask when
    // no such file is open. A file opened for writing keeps its mode, owner and group.
    //
    // A copy is written beside its place: the file at its name (the earlier copy, or an
    // empty one made to hold a new copy's name) is held, and a temporary beside it in its
    // folder, made what that file is, takes the writes and then the name when it is closed,
    // as long as it was written and the name still stands for the file held. An earlier
    // copy is written in place instead where the disk has no room for both, where it has
    // other names, or where the temporary cannot be made as it is (its owner, group, mode
    // or bytes). After abandonwrites a temporary goes at its close, leaving the name as it
    // was, and a file written in place (or made) under a name this program holds is
    // removed.

    int openexisting(const dosname& name, bool forwriting, int& handle) override;
    int create(const dosname& name, int& handle) override;
    int length(int handle, std::uint64_t& bytes) override;
    int readblocks(int handle, std::uint32_t first, int count, std::uint8_t* buffer) override;
    int writeblocks(int handle, std::uint32_t first, int count,
                    const std::uint8_t* buffer) override;
    int close(int handle) override;
    fileidentity identity(int handle) override;
    int shorten(int handle, std::uint64_t bytes) override;
    bool holdalone(int handle) override;
    bool stillnamed(int handle) override;
    void abandonwrites() override { abandoning = true; }

private:
    struct openfile {
        int fd = -1;
        bool writable = false;
        bool held = false;  // holdalone took the file
        dosname name;       // as it was opened or created
        // Let go while its disk is write-protected, so that nothing holds the disk while
        // the user replaces it: found again by its name at the next call (fd is -1).
        bool detached = false;
        std::uint64_t letgolength = 0;  // the length of the file let go
        std::uint64_t openedlength = 0;  // a document's length when it was opened
        bool document = false;           // opened for reading
        bool written = false;            // a write or a cut has reached the file
        bool madenew = false;            // the file at the name was made by this program
        // Written beside its place: fd is the temporary of that name in folder, named the
        // file at the copy's name entry, which is held.
        std::string temporary;  // empty: written in place
        std::string entry;
        int named = -1;
        int folder = -1;
        // A copy that may be the document under another spelling of its name (a folder
        // that folds case) or through an overlay: the document's identity, which it
        // then shows, so that the copy is refused as the document itself.
        fileidentity shownas{};
        // Free for another file: neither open nor let go while its disk is protected.
        bool free() const { return fd < 0 && !detached; }
    };

    // A file let go at a write-protected disk, found again by its name and opened for
    // writing (made anew when the disk in the drive now has no such file). The file found
    // is given the length the one let go had, which is what the record files know of it
    // (a file on another disk may be longer, or the same file on the disk made writable,
    // which cannot be told apart on every host). 0, writeprotect while the disk still is,
    // or the code of the failure.
    int reattach(openfile& f);

    // A file opened without writing, when a write comes: opened again for writing, so that
    // a disk made writable since takes the write. 0, or the code of the failing open.
    int reopenforwriting(openfile& f);

    // A folder open while a name is looked up, closed again when the lookup ends.
    struct heldfolder {
        heldfolder() = default;
        heldfolder(const heldfolder&) = delete;
        heldfolder& operator=(const heldfolder&) = delete;
        ~heldfolder();
        void hold(int fresh);
        int fd = -1;
        bool owned = false;
    };

    // The host name of the entry in folder fd that stands for the wanted host name: 0, 53
    // when there is none, or the code of a failure to read the folder.
    int lookup(int fd, const std::string& wanted, std::string& found);
    // The folder the name's own part lies in, each folder of the name looked up in the one
    // before it from the drive's folder on: 0, 53 when the drive or a folder is not there
    // (a symbolic link is never followed to a folder), or the code of a failure.
    int walk(const dosname& name, heldfolder& into);
    // The descriptor just opened, for writing or not, as the file of name: its handle (the
    // first one free) and 0, or outofmemory with the descriptor closed.
    int givehandle(int fd, bool writable, const dosname& name, int& handle);
    // The copy just opened or made as entry in folder written beside its place, where it
    // can be; else it stays written in place.
    void writebeside(openfile& f, int folder, const std::string& entry);
    // The copy written beside the file of that identity, or nullptr.
    openfile* besidecopyof(const fileidentity& id);
    // Closes a copy written beside its place: it takes its name, or goes. 0, or the code of
    // the failure.
    int closebeside(openfile& f);
    // Removes the name of a file written in place when it still stands for that file.
    void removenamed(openfile& f);
    // The file that the copy's name stands for while the copy is made.
    static int namedfd(const openfile& f) { return f.named >= 0 ? f.named : f.fd; }
    openfile* file(int handle);

    // Each drive's folder by its path; a letter without one names no drive.
    std::array<std::string, 26> folderpath{};
    std::array<bool, 26> hasfolder{};
    int lastread = -1;  // the handle last opened for reading, while it is open
    handletable<openfile> files;
    bool abandoning = false;      // abandonwrites was called
    temporarynames temporaries;   // of the copies written beside their places
    caseanswers folding;          // of the folders asked whether they fold case
};

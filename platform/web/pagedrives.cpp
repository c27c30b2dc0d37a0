/*
 * Serves the program's file calls from disks that live in the page's JavaScript. Opening and
 * creating turn the drive letter into a number, follow the folders from the top of that drive and
 * match the last part against the folder's entries, before the page is asked for a handle. Later
 * calls need only that handle and go nearly straight through to the page. The class keeps no state
 * here: folder numbers and handles come from the page and are handed back to it.
 */
#include "platform/web/pagedrives.h"

#include <emscripten.h>

#include <vector>

#include "base/docformat.h"
#include "base/failurecodes.h"
#include "base/text.h"
#include "platform/hostnames.h"

// Module.page.disks is the page's drives (web/page/disks.js). Drives are 0 to 3 for A to D,
// folders the page's numbers of them (0 the top of a drive), files are handles.

EM_JS(int, diskentries, (int drive, int folder, char* into, int room), {
    const list = Module.page.disks.entries(drive, folder);
    const need = lengthBytesUTF8(list) + 1;
    if (need <= room) stringToUTF8(list, into, room);
    return need;
});

EM_JS(int, diskfolder, (int drive, int folder, const char* name), {
    return Module.page.disks.folder(drive, folder, UTF8ToString(name));
});

EM_JS(int, diskopen, (int drive, int folder, const char* name, int forwriting), {
    return Module.page.disks.open(drive, folder, UTF8ToString(name), forwriting !== 0);
});

EM_JS(int, diskprotected, (int drive), { return Module.page.disks.writeprotected(drive) ? 1 : 0; });

EM_JS(int, diskcreate, (int drive, int folder, const char* name), {
    return Module.page.disks.create(drive, folder, UTF8ToString(name));
});

EM_JS(double, disklength, (int handle), { return Module.page.disks.length(handle); });

// The subarray is a view of the program's own memory, so the page fills the caller's buffer
// directly, 128 bytes a block: a count of 3 covers 384 bytes. The block number travels as a double
// because an int from 2147483648 up would reach JavaScript negative.
EM_JS(int, diskread, (int handle, double first, int count, std::uint8_t* into), {
    return Module.page.disks.read(handle, first, count, HEAPU8.subarray(into, into + count * 128));
});

EM_JS(int, diskwrite, (int handle, double first, int count, const std::uint8_t* from), {
    return Module.page.disks.write(handle, first, count, HEAPU8.subarray(from, from + count * 128));
});

EM_JS(int, diskclose, (int handle), { return Module.page.disks.close(handle); });

EM_JS(double, diskidentity, (int handle), { return Module.page.disks.identity(handle); });

EM_JS(int, diskshorten, (int handle, double bytes), { return Module.page.disks.shorten(handle, bytes); });

EM_JS(int, diskhold, (int handle), { return Module.page.disks.hold(handle) ? 1 : 0; });

EM_JS(void, diskabandon, (), { Module.page.disks.abandon(); });

namespace {

// The page's drive of a letter: A to D, the current drive A; -1 for a letter that names
// no drive.
int pagedrive(char letter) {
    if (letter == 0) return 0;
    letter = upcase(letter);
    return letter >= 'A' && letter <= 'D' ? letter - 'A' : -1;
}

}  // namespace

std::string pagedrives::choose(int drive, int folder, const std::string& wanted, bool& isfolder) {
    // One entry a line, "F" or "D" (file or folder) before its name; the page holds no
    // name with a control code.
    std::vector<char> list(4096);
    // The result counts the closing zero, and a list that does not fit is not copied at all. One
    // that needs 5000 bytes leaves the 4096 untouched, and the second call fills the enlarged
    // buffer.
    int need = diskentries(drive, folder, list.data(), static_cast<int>(list.size()));
    if (need > static_cast<int>(list.size())) {
        list.resize(static_cast<std::size_t>(need));
        diskentries(drive, folder, list.data(), need);
    }
    entrychoice choice(wanted);
    char kind = 0;  // of the entry chosen so far
    for (const char* p = list.data(); *p != 0;) {
        const char* end = p;
        while (*end != 0 && *end != '\n') ++end;
        std::string entry(p + 1, end);
        bool stop = choice.offer(entry);
        // The kind changes only when the entry just offered became the choice, so a later entry
        // that is passed over cannot turn a chosen file into a folder.
        if (choice.any && choice.found == entry) kind = *p;
        if (stop) break;
        p = *end == '\n' ? end + 1 : end;
    }
    isfolder = kind == 'D';
    return choice.any ? choice.found : std::string();
}

// Each folder's number is where the next part is looked up; a name without folders gives 0, the
// top. A part that matches a file ends the walk with -1.
int pagedrives::walk(int drive, const dosname& name) {
    if (!hostfolders(name)) return -1;
    int folder = 0;
    for (const std::string& part : name.folders) {
        bool isfolder = false;
        std::string entry = choose(drive, folder, hostutf8(part), isfolder);
        if (entry.empty() || !isfolder) return -1;
        folder = diskfolder(drive, folder, entry.c_str());
    }
    return folder;
}

// Every failure gives the same code, and handle is written only on success.
int pagedrives::openexisting(const dosname& name, bool forwriting, int& handle) {
    int d = pagedrive(name.drive);
    if (d < 0) return err::filenotfound;
    int folder = walk(d, name);
    if (folder < 0) return err::filenotfound;
    bool isfolder = false;
    std::string entry = choose(d, folder, ownpart(name), isfolder);
    if (entry.empty() || isfolder) return err::filenotfound;
    int h = diskopen(d, folder, entry.c_str(), forwriting ? 1 : 0);
    if (h < 0) return err::filenotfound;
    handle = h;
    return err::none;
}

int pagedrives::create(const dosname& name, int& handle) {
    int d = pagedrive(name.drive);
    if (d < 0) return err::toomanyfiles;
    // Asked before the path is followed, so a protected disk reports writeprotect even when the
    // folder is missing.
    if (diskprotected(d) != 0) return err::writeprotect;
    int folder = walk(d, name);
    if (folder < 0 || !creatablepath(name)) return err::toomanyfiles;
    bool isfolder = false;
    // Any match refuses the name, whether it is a file or a folder.
    if (!choose(d, folder, ownpart(name), isfolder).empty()) return err::toomanyfiles;
    // The page fails it with 67 when the directory holds no more entries, 70 when the
    // disk is write-protected.
    int h = diskcreate(d, folder, ownpart(name).c_str());
    // The page returns its failure code negated: -67 becomes 67.
    if (h < 0) return -h;
    handle = h;
    return err::none;
}

int pagedrives::length(int handle, std::uint64_t& bytes) {
    double n = disklength(handle);
    // Tested before the cast, since a negative double has no defined value as an unsigned integer.
    if (n < 0) return err::mediaerror;
    bytes = static_cast<std::uint64_t>(n);
    return err::none;
}

int pagedrives::readblocks(int handle, std::uint32_t first, int count, std::uint8_t* buffer) {
    if (count <= 0) return err::none;
    return diskread(handle, first, count, buffer);
}

int pagedrives::writeblocks(int handle, std::uint32_t first, int count, const std::uint8_t* buffer) {
    if (count <= 0) return err::none;
    return diskwrite(handle, first, count, buffer);
}

int pagedrives::close(int handle) { return diskclose(handle); }

fileidentity pagedrives::identity(int handle) {
    double id = diskidentity(handle);
    // The first value is the same for every file, so only the page's number tells two apart; a
    // negative one becomes 0.
    return {1, id < 0 ? 0 : static_cast<std::uint64_t>(id)};
}

int pagedrives::shorten(int handle, std::uint64_t bytes) {
    return diskshorten(handle, static_cast<double>(bytes));
}

bool pagedrives::holdalone(int handle) { return diskhold(handle) != 0; }

void pagedrives::abandonwrites() { diskabandon(); }

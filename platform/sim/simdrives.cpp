/*
 * Keeps a small file system in memory and answers the drive calls from it. A drive letter leads
 * through folderof to an index in folders, a folder maps names to shared simfile objects, and a
 * subfolder is an entry that holds another index. An open handle is an index in open and shares
 * ownership of its simfile, so the file outlives the removal of its name. Tests reach entries by
 * exact host name through hostfolder, the program by dosname through walk and entry. Folders are
 * added but not removed, which keeps stored indexes valid.
 */
#include "platform/sim/simdrives.h"

#include <cstring>

#include "base/failurecodes.h"
#include "platform/hostnames.h"

// folderof starts as all zeros, so the one folder made here belongs to every letter, E to Z
// included; those are shut off by nodrive alone.
simdrives::simdrives() : folders(1) {
    for (int i = 0; i < 26; ++i) drive[static_cast<std::size_t>(i)].nodrive = i >= 4;
}

simdrives::driveflags& simdrives::flags(char d) {
    // A character that is no letter gets the flags of drive A, while 0 gets those of the current
    // drive.
    return drive[static_cast<std::size_t>(driveindex(d) < 0 ? 0 : driveindex(d))];
}

void simdrives::ownfolder(char d) {
    int i = driveindex(d);
    if (i < 0) return;
    // The former folder stays in the list, since other drives and open handles may still refer to
    // it. nodrive is left alone: drive E must also have that flag cleared before the program can
    // use it.
    folders.emplace_back();
    folderof[static_cast<std::size_t>(i)] = static_cast<int>(folders.size() - 1);
}

void simdrives::sharefolder(char d, char with) {
    int i = driveindex(d);
    int j = driveindex(with);
    if (i < 0 || j < 0) return;
    // This copies the index and makes no lasting link: a later ownfolder(with) leaves d on the old
    // folder.
    folderof[static_cast<std::size_t>(i)] = folderof[static_cast<std::size_t>(j)];
}

int simdrives::driveindex(char d) const {
    if (d == 0) d = currentdrive;
    d = upcase(d);
    return d >= 'A' && d <= 'Z' ? d - 'A' : -1;
}

int simdrives::hostdrive(const std::string& name, std::string& entry) const {
    if (name.size() >= 2 && name[1] == ':') {
        // "B:letter.doc" gives drive 1 and the entry "letter.doc"; "LETTER.DOC" gives the current
        // drive and the whole name.
        entry = name.substr(2);
        return driveindex(name[0]);
    }
    entry = name;
    return driveindex(0);
}

int simdrives::hostfolder(const std::string& name, std::string& entry) const {
    int d = hostdrive(name, entry);
    if (d < 0) return -1;
    int at = folderof[static_cast<std::size_t>(d)];
    // Each round takes one folder off the front of entry. "A:OLD.DIR/NOTES.DOC" looks up
    // "OLD.DIR", moves to its subfolder and leaves "NOTES.DOC". The lookup is by exact bytes,
    // unlike walk, which accepts another case.
    for (auto slash = entry.find('/'); slash != std::string::npos; slash = entry.find('/')) {
        const auto& entries = folders[static_cast<std::size_t>(at)].entries;
        auto sub = entries.find(entry.substr(0, slash));
        if (sub == entries.end() || sub->second->subfolder < 0) return -1;
        at = sub->second->subfolder;
        entry.erase(0, slash + 1);
    }
    return at;
}

void simdrives::put(const std::string& name, const std::string& bytes) {
    std::string entry;
    int at = hostfolder(name, entry);
    if (at < 0) return;
    auto f = std::make_shared<simfile>();
    f->bytes.assign(bytes.begin(), bytes.end());
    f->id = nextid++;
    // Putting over an existing name swaps in a new object with a new id. A handle open on the old
    // file goes on reading the old bytes, and stillnamed then returns false for it.
    folders[static_cast<std::size_t>(at)].entries[entry] = f;
}

void simdrives::putother(const std::string& name) {
    std::string entry;
    int at = hostfolder(name, entry);
    if (at < 0) return;
    auto f = std::make_shared<simfile>();
    f->regular = false;
    f->id = nextid++;
    // The size before the append is the index the new folder is about to get, so this line must
    // come before emplace_back.
    f->subfolder = static_cast<int>(folders.size());
    folders.emplace_back();
    folders[static_cast<std::size_t>(at)].entries[entry] = f;
}

bool simdrives::has(const std::string& name) const {
    std::string entry;
    int at = hostfolder(name, entry);
    return at >= 0 && folders[static_cast<std::size_t>(at)].entries.contains(entry);
}

std::string simdrives::get(const std::string& name) const {
    std::string entry;
    int at = hostfolder(name, entry);
    if (at < 0) return {};
    const auto& entries = folders[static_cast<std::size_t>(at)].entries;
    auto found = entries.find(entry);
    if (found == entries.end()) return {};
    return std::string(found->second->bytes.begin(), found->second->bytes.end());
}

std::vector<std::string> simdrives::names(char d) const {
    return names(std::string(1, d) + ":");
}

std::vector<std::string> simdrives::names(const std::string& path) const {
    std::vector<std::string> r;
    std::string entry;
    // "A:" already leaves an empty entry. For "A:OLD.DIR" the added slash makes hostfolder step
    // into the folder itself, again leaving entry empty; a name left over means the path was no
    // folder.
    int at = path.size() == 2 ? hostfolder(path, entry) : hostfolder(path + "/", entry);
    if (at < 0 || !entry.empty()) return r;
    for (const auto& e : folders[static_cast<std::size_t>(at)].entries) r.push_back(e.first);
    return r;
}

int simdrives::openfiles() const {
    int n = 0;
    for (const auto& o : open)
        if (o.file) ++n;
    return n;
}

std::uint64_t simdrives::used(int folderat) const {
    std::uint64_t n = 0;
    for (const auto& e : folders[static_cast<std::size_t>(folderat)].entries)
        n += e.second->subfolder >= 0 ? used(e.second->subfolder) : e.second->bytes.size();
    return n;
}

int simdrives::unreachable(int d) const {
    const driveflags& f = drive[static_cast<std::size_t>(d)];
    if (f.notready) return err::notready;
    if (f.mediaerror) return err::mediaerror;
    return err::none;
}

// Like the real drives: the name as given wins, else the first entry in byte order that
// differs from it only in case.
std::shared_ptr<simdrives::simfile> simdrives::entry(int folderat, const std::string& wanted) const {
    const auto& entries = folders[static_cast<std::size_t>(folderat)].entries;
    entrychoice choice(wanted);
    // std::map hands out its keys in byte order, which the rule of the first entry rests on.
    for (const auto& e : entries)
        if (choice.offer(e.first)) break;
    return choice.any ? entries.at(choice.found) : nullptr;
}

int simdrives::walk(int folderat, const dosname& name) const {
    if (!hostfolders(name)) return -1;
    for (const std::string& part : name.folders) {
        auto f = entry(folderat, hostutf8(part));
        if (!f || f->subfolder < 0) return -1;
        folderat = f->subfolder;
    }
    return folderat;
}

// Null stands for a handle out of range or already closed. The pointer goes into the vector open,
// so it must not be kept across an openexisting or create, which may make that vector grow.
simdrives::openfile* simdrives::file(int handle) {
    if (handle < 0 || static_cast<std::size_t>(handle) >= open.size()) return nullptr;
    openfile& o = open[static_cast<std::size_t>(handle)];
    return o.file ? &o : nullptr;
}

int simdrives::openexisting(const dosname& name, bool forwriting, int& handle) {
    int d = driveindex(name.drive);
    if (d < 0 || drive[static_cast<std::size_t>(d)].nodrive) return err::filenotfound;
    // The drive is checked before the name, so a drive that is not ready reports 71 even for a
    // file that does not exist. Write protection does not stop an open for writing; it shows at
    // the first writeblocks or shorten.
    if (int code = unreachable(d)) return code;
    int at = walk(folderof[static_cast<std::size_t>(d)], name);
    if (at < 0) return err::filenotfound;
    auto f = entry(at, ownpart(name));
    if (!f || !f->regular) return err::filenotfound;
    openfile o{f, d, at, forwriting, false};
    // The lowest closed slot is used again: with handles 0 and 1 open, closing 0 makes the next
    // open return 0.
    for (std::size_t i = 0; i < open.size(); ++i) {
        if (!open[i].file) {
            open[i] = o;
            handle = static_cast<int>(i);
            return err::none;
        }
    }
    open.push_back(o);
    handle = static_cast<int>(open.size() - 1);
    return err::none;
}

int simdrives::create(const dosname& name, int& handle) {
    int d = driveindex(name.drive);
    if (d < 0 || drive[static_cast<std::size_t>(d)].nodrive) return err::toomanyfiles;
    if (int code = unreachable(d)) return code;
    const driveflags& fl = drive[static_cast<std::size_t>(d)];
    if (fl.writeprotected) return err::writeprotect;
    int at = walk(folderof[static_cast<std::size_t>(d)], name);
    // entry ignores case, so an existing "Letter.doc" also blocks the creation of "LETTER.DOC".
    if (at < 0 || fl.directoryfull || !creatablepath(name) || entry(at, ownpart(name)))
        return err::toomanyfiles;
    auto f = std::make_shared<simfile>();
    f->id = nextid++;
    folders[static_cast<std::size_t>(at)].entries[ownpart(name)] = f;
    int code = openexisting(name, true, handle);
    // Marked as written, even a file that stays empty makes close report a drive that has become
    // unreachable.
    if (code == err::none) file(handle)->written = true;  // the new entry is on the disk
    return code;
}

int simdrives::length(int handle, std::uint64_t& bytes) {
    openfile* o = file(handle);
    if (o == nullptr) return err::mediaerror;
    if (int code = unreachable(o->drive)) return code;
    bytes = o->file->bytes.size();
    return err::none;
}

int simdrives::readblocks(int handle, std::uint32_t first, int count, std::uint8_t* buffer) {
    openfile* o = file(handle);
    if (o == nullptr) return err::mediaerror;
    if (int code = unreachable(o->drive)) return code;
    if (count <= 0) return err::none;
    std::size_t want = static_cast<std::size_t>(count) * doc::blocksize;
    std::uint64_t at = static_cast<std::uint64_t>(first) * doc::blocksize;
    const auto& bytes = o->file->bytes;
    // What lies past the end of the file reads as zeros, without an error. With a file of one and
    // a half blocks, reading 2 blocks from block 1 copies half a block and clears the other one
    // and a half.
    std::size_t have = at >= bytes.size() ? 0 : bytes.size() - static_cast<std::size_t>(at);
    if (have > want) have = want;
    if (have > 0) std::memcpy(buffer, bytes.data() + at, have);
    std::memset(buffer + have, 0, want - have);
    return err::none;
}

int simdrives::writeblocks(int handle, std::uint32_t first, int count,
                           const std::uint8_t* buffer) {
    openfile* o = file(handle);
    if (o == nullptr) return err::mediaerror;
    if (int code = unreachable(o->drive)) return code;
    if (drive[static_cast<std::size_t>(o->drive)].writeprotected || !o->writable) return err::writeprotect;
    if (count <= 0) return err::none;
    std::size_t want = static_cast<std::size_t>(count) * doc::blocksize;
    std::size_t at = static_cast<std::size_t>(first) * doc::blocksize;
    auto& bytes = o->file->bytes;
    // Only growth needs room: writing 3 blocks from block 1 of a 2-block file grows it by 2, and
    // overwriting in place succeeds on a full disk. The check precedes any change, so a write
    // refused with diskfull leaves the file as it was.
    std::size_t grown = at + want > bytes.size() ? at + want - bytes.size() : 0;
    // The disk holds the files of every folder on it.
    int top = folderof[static_cast<std::size_t>(o->drive)];
    if (grown > 0 && used(top) + grown > drive[static_cast<std::size_t>(o->drive)].capacity)
        return err::diskfull;
    // A write that starts beyond the end fills the gap with zeros.
    if (at + want > bytes.size()) bytes.resize(at + want, 0);
    std::memcpy(bytes.data() + at, buffer, want);
    o->written = true;
    return err::none;
}

int simdrives::close(int handle) {
    openfile* o = file(handle);
    if (o == nullptr) return err::mediaerror;
    // These are read before the slot is cleared, as is the holder, which would otherwise pass to
    // whoever gets this handle number next. The handle is free afterwards even when an error is
    // returned.
    bool written = o->written;
    int d = o->drive;
    if (o->file->holder == handle) o->file->holder = -1;
    *o = openfile{};
    // Only a file that was written has a directory entry to bring up to date.
    if (!written) return err::none;
    return unreachable(d);
}

fileidentity simdrives::identity(int handle) {
    openfile* o = file(handle);
    if (o == nullptr) return {};
    // The folder index plus one is never 0 for an open file. Drives that share a folder give the
    // same identity for the same file.
    return {static_cast<std::uint64_t>(o->folder) + 1, o->file->id};
}

int simdrives::shorten(int handle, std::uint64_t bytes) {
    openfile* o = file(handle);
    if (o == nullptr) return err::mediaerror;
    if (int code = unreachable(o->drive)) return code;
    if (drive[static_cast<std::size_t>(o->drive)].writeprotected || !o->writable) return err::writeprotect;
    // A length at or above the present one changes no bytes: this call cannot make a file grow.
    if (bytes < o->file->bytes.size()) o->file->bytes.resize(static_cast<std::size_t>(bytes));
    o->written = true;
    return err::none;
}

bool simdrives::stillnamed(int handle) {
    openfile* o = file(handle);
    if (o == nullptr) return true;
    for (const auto& e : folders[static_cast<std::size_t>(o->folder)].entries)
        if (e.second == o->file) return true;
    return false;
}

bool simdrives::holdalone(int handle) {
    openfile* o = file(handle);
    if (o == nullptr) return true;
    // The hold is on the file, across its handles. With handles 0 and 1 on one file, once 0 holds
    // it, 1 is refused until 0 is closed; 0 may ask again.
    if (o->file->holder >= 0 && o->file->holder != handle) return false;
    o->file->holder = handle;
    return true;
}

// Record files: the document and its copy opened under file numbers and read or written in
// 255-byte records over the drives' 128-byte blocks, each record on the disk when written.
// (A copy from the shell is written through records/copystream.h instead.) Every failure
// throws failure{code}; the codes are those of base/failurecodes.h, named here without err::.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/docformat.h"
#include "base/failurecodes.h"
#include "base/rawbytes.h"
#include "base/text.h"
#include "platform/drives.h"
#include "records/blockcache.h"
#include "records/filetable.h"
#include "records/splitname.h"

// A record's first byte must lie below this position: with records of 255 bytes, record
// 32,897 is the last.
constexpr std::uint64_t recordlimit = 8388608;

// Blocks one read ahead asks for at most: 64 KB, about 257 records of 255 bytes.
constexpr int readaheadblocks = 512;

// The blocks that one record covers.
struct recordspan {
    std::uint32_t number;  // the record, from 1
    std::uint64_t start;   // its first byte
    std::uint32_t first;   // its first block
    std::uint32_t last;    // its last block
    int count() const { return static_cast<int>(last - first + 1); }
    std::size_t offset() const { return static_cast<std::size_t>(start % doc::blocksize); }
};

// The records of one open file: their length, the current record, the record buffer and
// the blocks kept. A number's buffers outlive its file: one recordfiles that opens file
// after file under the same numbers makes them once.
struct filerecords {
    int number = 0;                    // the file number these records stand under
    int length = doc::recordlength;    // record length
    std::uint16_t current = 0;         // the record last read or written
    std::vector<std::uint8_t> record;  // the record buffer
    std::uint64_t filelength = 0;      // as known from the open and the writes since
    std::uint64_t writtenend = 0;      // the end of the last block written since the open
    blockcache cache;                  // the kept block, the record's blocks, the window read ahead
};

// The record files: the file table's numbers (records/filetable.h), each open file read or
// written in records on its block cache. What a caller sees of a file is the records that
// readnext gives, and the record buffer that setrecord fills and writenext writes.
class recordfiles {
public:
    // limit: the byte position below which a record must begin (lower in tests, so that a
    // document past the last record need not be megabytes long).
    explicit recordfiles(drives& d, std::uint64_t limit = recordlimit);
    recordfiles(const recordfiles&) = delete;
    recordfiles& operator=(const recordfiles&) = delete;

    // Opens an existing file for reading and reads its first block: badfilenumber,
    // filenotfound, alreadyopen, notready, mediaerror, outofmemory.
    void openread(int number, const text& name);
    // Opens the file for records of length bytes, creating it empty when it does not exist:
    // badfilenumber, alreadyopen, toomanyfiles, writeprotect, notready, mediaerror,
    // outofmemory (illegalcall for a length outside 1 to 32767).
    void openrecords(int number, const text& name, int length);
    // Opens an existing file for reading records of length bytes, never for writing (a
    // write fails with writeprotect): badfilenumber, filenotfound, alreadyopen, notready,
    // mediaerror, outofmemory (illegalcall for a length outside 1 to 32767).
    void openrecordsread(int number, const text& name, int length);
    // The same for a file the drives have open already as handle (a document a copy from
    // the shell was given): badfilenumber, alreadyopen, illegalcall.
    void takerecords(int number, int handle, int length);
    // Reads record current + 1 and as many records after it as the blocks read ahead hold
    // whole, up to most records in all, and returns them, record length bytes each, in
    // order; the last of them is then the current record and the record buffer's. Past the
    // end of the file a record reads as zero bytes: badfilemode, illegalcall (past the last
    // record), notready, mediaerror. The view is valid until the next operation on the
    // number.
    // The blocks after the record may be read with it and kept for the next records; a
    // failing read of them is never reported as such: the record's own blocks are then read
    // alone, and only their failure fails the record.
    std::string_view readnext(int number, int most = 1);
    // Fills the record buffer from t, blanks after its end; never fails, writes nothing.
    void setrecord(int number, std::string_view t);
    // Writes the record buffer as record current + 1: badfilemode, illegalcall (past the last
    // record), deviceio, diskfull (the file is then closed), toomanyfiles, writeprotect,
    // notready, mediaerror. A failure leaves the current record as it was, so a retry writes
    // the same.
    void writenext(int number);
    // Writes record length bytes from data as record current + 1, as setrecord and writenext
    // would but without the copy into the record buffer, which keeps what it held; fails as
    // writenext does.
    void writerecord(int number, const char* data);
    // Ends the file as a new one would end after the records written since it was opened:
    // zero bytes after the last record in its last block, and nothing after that block, so
    // that nothing of an older file stays after what this run wrote: badfilemode, deviceio,
    // diskfull, writeprotect, notready, mediaerror.
    void shortentowritten(int number);
    // Holds the file open under number for this program alone until it is closed; false
    // when another program holds it: badfilenumber, badfilemode.
    bool holdalone(int number);
    // Whether the name of the file open under number still stands for it: false when
    // another program has put another file in its place or removed it: badfilenumber,
    // badfilemode.
    bool stillnamed(int number);
    // Closes every open file; each number is free afterwards even when a close fails.
    void closeall();
    // The identity of an open file, to tell whether two numbers hold one file: badfilenumber,
    // badfilemode.
    fileidentity identity(int number);

private:
    filerecords& recordaccess(int number);
    recordspan nextrecord(const filerecords& r) const;
    bool spanof(const filerecords& r, std::uint32_t number, recordspan& s) const;
    int wholerun(const filerecords& r, int most) const;
    void take(int number, int handle, filetable::use u, int length);
    bool readahead(filerecords& r, std::uint32_t first, int count, std::uint64_t held);
    void fromdisk(filerecords& r, const recordspan& s, std::uint64_t held);
    void putnext(filerecords& r, const std::uint8_t* data);
    void fillparts(filerecords& r);
    [[noreturn]] void writefailed(filerecords& r, int code, bool keep);
    void zerotail(filerecords& r);
    void forgetblocks(const filerecords& r);

    filetable table;
    drives& disks;
    std::uint64_t bytelimit;
    std::array<filerecords, maxrecordfile + 1> files{};  // [number], 0 unused
};

// The programs' two record files: the document, read, and the interactive run's copy, written.
namespace recordfile {
constexpr int document = 1;
constexpr int copy = 2;
}  // namespace recordfile

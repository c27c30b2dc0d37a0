// Record files: the document and its copy opened under file numbers and read or written in
// 255-byte records over the drives' 128-byte blocks. Every failure throws failure{code}.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "common/text.h"
#include "platform/drives.h"

// Splits a file name into drive, base name and extension; fails with 52.
dosname splitname(const text& name);

// The system's name of a failure code ("Disk full", "Unprintable error" ...).
const char* failuretext(int code);

constexpr int maxrecordfile = 127;

struct recordfile {
    enum class mode : std::uint8_t { closed, reading, records };
    mode state = mode::closed;
    int handle = -1;
    int length = 255;                  // record length
    std::uint16_t current = 0;         // the record last read or written
    std::vector<std::uint8_t> record;  // the record buffer
    std::uint64_t filelength = 0;      // as the layer knows it, for blocks past the end
    std::array<std::uint8_t, blocksize> block{};  // the block last read or written
    std::int64_t blockat = -1;                    // its block position, -1 for none
};

struct recordfiles {
    explicit recordfiles(drives& d) : disks(d) {}
    recordfiles(const recordfiles&) = delete;
    recordfiles& operator=(const recordfiles&) = delete;

    drives& disks;
    std::array<recordfile, maxrecordfile + 1> files{};  // [number], 0 unused
};

void openread(recordfiles& f, int number, const text& name);
void openrecords(recordfiles& f, int number, const text& name, int length);
void readnext(recordfiles& f, int number);
text recordtext(const recordfiles& f, int number);
void setrecord(recordfiles& f, int number, const text& t);
void writenext(recordfiles& f, int number);
void closeall(recordfiles& f);

// The identity of an open file, to tell whether two numbers hold one file.
fileidentity recordidentity(recordfiles& f, int number);

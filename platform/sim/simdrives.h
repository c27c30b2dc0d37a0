// Simulated disk drives for tests: in-memory folders of files as byte vectors, drives A to D
// sharing one folder as the real ones do, folders inside them, and per drive the faults a
// PC's drive can have.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/drives.h"

class simdrives final : public drives {
public:
    struct driveflags {
        bool nodrive = false;         // the letter names no drive: open 53, create 67
        bool writeprotected = false;  // create and every write fail with 70
        bool notready = false;        // every call that reaches the drive fails with 71
        bool mediaerror = false;      // every call that reaches the drive fails with 72
        bool directoryfull = false;   // create fails with 67
        std::uint64_t capacity = UINT64_MAX;  // bytes the folder holds; beyond, writes fail with 61
    };

    simdrives();  // A to D exist and share folder 0; E to Z name no drive

    driveflags& flags(char drive);  // 'A' to 'Z'
    char currentdrive = 'A';        // what drive 0 stands for
    void ownfolder(char drive);     // the drive gets an empty folder of its own
    void sharefolder(char drive, char with);  // the drive names the folder of drive with

    // Names for tests are host names, "B:letter.doc" or "LETTER.DOC" (current drive), and
    // "A:OLD.DIR/NOTES.DOC" inside a folder that is there.
    void put(const std::string& name, const std::string& bytes);
    void putother(const std::string& name);  // an entry that is no regular file: a folder
    bool has(const std::string& name) const;
    std::string get(const std::string& name) const;  // the bytes; empty when there is none
    std::vector<std::string> names(char drive = 'A') const;
    std::vector<std::string> names(const std::string& folder) const;  // "A:OLD.DIR"
    int openfiles() const;  // handles not closed yet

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

private:
    struct simfile {
        std::vector<std::uint8_t> bytes;
        bool regular = true;
        int subfolder = -1;  // for a folder: its index in folders
        std::uint64_t id = 0;
        int holder = -1;  // the handle that holds it alone, -1 for none
    };
    struct folder {
        std::map<std::string, std::shared_ptr<simfile>> entries;
    };
    struct openfile {
        std::shared_ptr<simfile> file;
        int drive = 0;  // 0 to 25
        int folder = 0;
        bool writable = false;
        bool written = false;
    };

    int driveindex(char drive) const;  // -1 when the letter is no letter
    int unreachable(int drive) const;  // 71 or 72 when the drive cannot be reached, else 0
    std::uint64_t used(int folderat) const;  // bytes of the files in it and its folders
    // The entry that stands for a host name in a folder, looked up as the real drives do.
    std::shared_ptr<simfile> entry(int folderat, const std::string& wanted) const;
    // The folder the name's own part lies in, -1 when a folder of it is not there.
    int walk(int folderat, const dosname& name) const;
    openfile* file(int handle);
    int hostdrive(const std::string& name, std::string& entry) const;
    // The folder of a test's host name and the entry's name in it; -1 for none.
    int hostfolder(const std::string& name, std::string& entry) const;

    std::vector<folder> folders;
    std::array<int, 26> folderof{};
    std::array<driveflags, 26> drive{};
    std::vector<openfile> open;  // [handle]; file null when closed
    std::uint64_t nextid = 1;
};

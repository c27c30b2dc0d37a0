// Real file systems and users for the tests that only the real system shows: an exFAT or
// FAT disk image mounted through FUSE (a file system that folds case and gives each spelling of a
// name an inode number of its own), an overlay over a folder, and users and groups of the
// system's own. Each needs root; each says why it cannot be had, and undoes what it did
// (mounts, loop devices, users) when it goes, whatever the test did meanwhile.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace hostdisks {

inline bool runs(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

inline bool have(const std::string& program) { return runs("command -v " + program); }

// A fresh folder of the test's own under the temporary folder, removed at the end.
struct scratchfolder {
    explicit scratchfolder(const char* stem) {
        std::string pattern = std::string("/tmp/") + stem + "XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~scratchfolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    scratchfolder(const scratchfolder&) = delete;
    scratchfolder& operator=(const scratchfolder&) = delete;
    std::string path;
};

// An 8 MB disk image that folds case, mounted through FUSE at mountpoint: exFAT on a loop
// device by exfat-fuse, or FAT by fusefat.
class foldingdisk {
public:
    enum kind { exfat, fat };
    explicit foldingdisk(kind k = exfat) : work("foldingdisk") {
        if (::geteuid() != 0) {
            why = "needs root, to mount a disk image";
            return;
        }
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            why = "no /dev/fuse here";
            return;
        }
        std::vector<const char*> tools = k == exfat ? std::vector<const char*>{"losetup", "mkfs.exfat", "mount.exfat-fuse"}
                                                    : std::vector<const char*>{"mkfs.fat", "fusefat"};
        for (const char* p : tools) {
            if (!have(p)) {
                why = std::string("no ") + p + " here (Debian's exfat-fuse, exfatprogs, fusefat, dosfstools)";
                return;
            }
        }
        if (work.path.empty()) {
            why = "no temporary folder";
            return;
        }
        std::string image = work.path + "/disk.img";
        mountpoint = work.path + "/mnt";
        std::filesystem::create_directory(mountpoint);
        if (!runs("truncate -s 8M " + image) || !runs(std::string(k == exfat ? "mkfs.exfat " : "mkfs.fat ") + image)) {
            why = "the disk image cannot be made";
            return;
        }
        if (k == fat) {
            mounted = runs("fusefat -o rw+ " + image + " " + mountpoint);
            if (!mounted) why = "fusefat failed";
            return;
        }
        FILE* p = ::popen(("losetup -f --show " + image + " 2>/dev/null").c_str(), "r");
        char line[256] = {};
        if (p != nullptr) {
            if (std::fgets(line, sizeof line, p) == nullptr) line[0] = 0;
            ::pclose(p);
        }
        loop = line;
        while (!loop.empty() && (loop.back() == '\n' || loop.back() == ' ')) loop.pop_back();
        if (loop.empty()) {
            why = "no loop device could be attached";
            return;
        }
        mounted = runs("mount.exfat-fuse " + loop + " " + mountpoint);
        if (!mounted) why = "mount.exfat-fuse failed";
    }
    ~foldingdisk() {
        if (mounted && !runs("umount " + mountpoint)) runs("umount -l " + mountpoint);
        if (!loop.empty()) runs("losetup -d " + loop);
    }
    foldingdisk(const foldingdisk&) = delete;
    foldingdisk& operator=(const foldingdisk&) = delete;

    std::string why;  // empty when mounted
    std::string mountpoint;

private:
    scratchfolder work;
    std::string loop;
    bool mounted = false;
};

// lower/ seen through merged/ (upper/ and work/ beside them).
class overlay {
public:
    overlay() : work("overlay") {
        if (::geteuid() != 0) {
            why = "needs root, to mount an overlay";
            return;
        }
        if (work.path.empty()) {
            why = "no temporary folder";
            return;
        }
        for (const char* d : {"lower", "upper", "work", "merged"})
            std::filesystem::create_directory(work.path + "/" + d);
        lower = work.path + "/lower";
        merged = work.path + "/merged";
    }
    // Mounted once lower holds its files.
    bool mount() {
        mounted = runs("mount -t overlay overlay -o lowerdir=" + lower + ",upperdir=" + work.path +
                       "/upper,workdir=" + work.path + "/work " + merged);
        if (!mounted) why = "the overlay cannot be mounted here";
        return mounted;
    }
    ~overlay() {
        if (mounted && !runs("umount " + merged)) runs("umount -l " + merged);
    }
    overlay(const overlay&) = delete;
    overlay& operator=(const overlay&) = delete;

    std::string why;
    std::string lower, merged;

private:
    scratchfolder work;
    bool mounted = false;
};

// Groups and users of the system's own, made for the test and removed after it.
class systemusers {
public:
    systemusers() {
        if (::geteuid() != 0) why = "needs root, to make users and groups";
        else if (!have("useradd") || !have("groupadd")) why = "no useradd or groupadd here";
    }
    // A name of each test program's own, so that tests run side by side never share one;
    // one left by a test that could not clean up is removed first.
    bool group(const std::string& name) {
        if (why.empty()) runs("groupdel " + name);
        if (!why.empty() || !runs("groupadd " + name)) return fail("groupadd " + name);
        groups.push_back(name);
        return true;
    }
    // A user without a home, in the primary group primary and the others given.
    bool user(const std::string& name, const std::string& primary, const std::string& others = "") {
        std::string command = "useradd -M -N -g " + primary + (others.empty() ? "" : " -G " + others) + " " + name;
        if (why.empty()) runs("userdel " + name);
        if (!why.empty() || !runs(command)) return fail(command);
        users.push_back(name);
        return true;
    }
    ~systemusers() {
        for (const auto& u : users) runs("userdel " + u);
        for (const auto& g : groups) runs("groupdel " + g);
    }
    systemusers(const systemusers&) = delete;
    systemusers& operator=(const systemusers&) = delete;

    std::string why;

private:
    bool fail(const std::string& what) {
        if (why.empty()) why = what + " failed";
        return false;
    }
    std::vector<std::string> users, groups;
};

}  // namespace hostdisks

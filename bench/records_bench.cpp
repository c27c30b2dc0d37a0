// Writes the largest copy the record files allow (32,897 records of 255 bytes) into a
// temporary directory, reads it back, and reports time and disk calls per record.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "records/recordfiles.h"
#include "platform/posix/drives.h"
#include "platform/sim/faultydrives.h"

int main() {
    namespace fs = std::filesystem;
    std::string dir = (fs::temp_directory_path() / "recordsbenchXXXXXX").string();
    // mkdtemp puts the real name over the six X's in place, so dir must be a writable buffer and
    // names the created directory from here on.
    if (::mkdtemp(dir.data()) == nullptr) return 1;
    // The last record starts at byte 32,896 * 255 = 8,388,480, which is exactly the start of
    // 128-byte block 65,535, counting from 0.
    constexpr int records = 32897;
    {
        posixdrives host(dir);
        // Stands between the record files and the host drives, so that operations() can count the
        // disk calls.
        faultydrives counted(host);
        recordfiles f(counted);
        text r(doc::recordlength, 'x');
        auto t0 = std::chrono::steady_clock::now();
        f.openrecords(2, "A:BENCH.PNX", doc::recordlength);
        for (int n = 0; n < records; ++n) {
            f.setrecord(2, r);
            f.writenext(2);
        }
        // Closed before t1 is taken, so the time and calls of closing belong to the write figures.
        f.closeall();
        auto t1 = std::chrono::steady_clock::now();
        // The count runs on through the reading, so the write share is kept here and subtracted
        // later.
        int writes = counted.operations();
        f.openrecords(1, "A:BENCH.PNX", doc::recordlength);
        for (int n = 0; n < records; ++n) f.readnext(1);
        f.closeall();
        auto t2 = std::chrono::steady_clock::now();
        auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
        // Millions of bytes, not mebibytes: 32,897 * 255 / 1e6 is about 8.39.
        double mb = records * double(doc::recordlength) / 1e6;
        std::printf("write %d records: %.1f ms (%.0f MB/s), %.3f disk calls per record\n", records,
                    ms(t1 - t0), mb / (ms(t1 - t0) / 1000), double(writes) / records);
        std::printf("read  %d records: %.1f ms (%.0f MB/s), %.3f disk calls per record\n", records,
                    ms(t2 - t1), mb / (ms(t2 - t1) / 1000),
                    double(counted.operations() - writes) / records);
    }
    // Runs after the block above has ended, when the record files and drives using the directory
    // are destroyed.
    fs::remove_all(dir);
    return 0;
}

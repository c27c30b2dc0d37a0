// Large blocks: the shell's copy stream leaves the bytes that the records written one by one
// leave, and records read together from the blocks read ahead are those readnext gives one
// by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/sim/faultydrives.h"
#include "platform/sim/simdrives.h"
#include "records/copystream.h"
#include "records/recordfiles.h"
#include "tests/support/failcode.h"
#include "tests/support/openstream.h"

namespace {

// Records that differ from each other, every byte value among them.
std::string records(int n) {
    std::string s(static_cast<std::size_t>(n) * 255, '\0');
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>((i * 7 + i / 255) % 256);
    return s;
}

// The file that n records written one by one to a new file leave.
std::string written(int n) {
    simdrives disks;
    recordfiles f(disks);
    f.openrecords(2, "A:COPY.PNX", 255);
    std::string data = records(n);
    for (int i = 0; i + 1 < n; ++i) f.writerecord(2, data.data() + i * 255);
    if (n > 0) {
        f.setrecord(2, std::string_view(data).substr(static_cast<std::size_t>(n - 1) * 255));
        f.writenext(2);
    }
    f.closeall();
    return disks.get("COPY.PNX");
}

}  // namespace

TEST(CopyStream, PiecesLeaveTheBytesOfRecordsWrittenOneByOne) {
    // Around the block and handover sizes: a record ending on a block, one short of it, the
    // 64 KB a handover takes, and well past it; the bytes in pieces of one length each time,
    // from one byte to more than a handover, and in pieces of changing lengths.
    for (int n : {0, 1, 2, 127, 128, 129, 256, 257, 258, 514, 515, 1000, 2000}) {
        const std::string data = records(n);
        for (std::size_t length : {std::size_t{1}, std::size_t{255}, std::size_t{1000}, std::size_t{70000}, std::size_t{0}}) {
            SCOPED_TRACE(std::to_string(n) + " records, pieces of " + std::to_string(length));
            simdrives disks;
            copystream out(disks);
            openstream(out, disks, "A:COPY.PNX");
            std::size_t done = 0;
            for (std::size_t piece = 13; done < data.size(); piece = (piece * 7 + 13) % 700) {
                std::size_t k = std::min(length == 0 ? piece : length, data.size() - done);
                std::memcpy(out.room(k), data.data() + done, k);
                done += k;
                ASSERT_EQ(out.taken(), done);
            }
            out.close();
            EXPECT_EQ(disks.get("COPY.PNX"), written(n));
        }
    }
}

TEST(CopyStream, FailsBeforeTakingAny) {
    // With the limit just past record 300's start, the bytes may go up to its end and no
    // further; a failure leaves all as it was.
    simdrives disks;
    copystream out(disks, 255 * 299 + 1);
    EXPECT_EQ(failcode([&] { out.room(1); }), 54);  // not open
    openstream(out, disks, "A:COPY.PNX");
    const std::string data = records(300);
    for (std::size_t done = 0; done < 76400; done += 1000) {
        std::size_t n = std::min<std::size_t>(1000, 76400 - done);
        std::memcpy(out.room(n), data.data() + done, n);
    }
    EXPECT_EQ(failcode([&] { out.room(101); }), 5);
    EXPECT_EQ(out.taken(), 76400u);
    std::memcpy(out.room(100), data.data() + 76400, 100);
    EXPECT_EQ(failcode([&] { out.room(1); }), 5);
    out.close();
    EXPECT_EQ(disks.get("COPY.PNX"), written(300));
    EXPECT_EQ(failcode([&] { out.room(1); }), 54);  // closed
}

TEST(CopyStream, HandsTheDrivesLargeBlocksInOrder) {
    simdrives disks;
    faultydrives faulty(disks);
    copystream out(faulty);
    openstream(out, faulty, "A:COPY.PNX");
    std::string data = records(1000);
    for (int i = 0; i < 1000; ++i) std::memcpy(out.room(255), data.data() + i * 255, 255);
    out.close();
    // 255000 bytes in blocks of 64 KB: four writes, the last with the zero-filled block.
    EXPECT_EQ(faulty.calls(diskcall::writeblocks), 4);
    EXPECT_EQ(faulty.calls(diskcall::readblocks), 0);
}

TEST(CopyStream, OnlyANewFile) {
    simdrives disks;
    disks.put("OLD.PNX", "something");
    copystream out(disks);
    EXPECT_EQ(failcode([&] { openstream(out, disks, "A:OLD.PNX"); }), 54);
    EXPECT_EQ(disks.openfiles(), 0);
    EXPECT_EQ(disks.get("OLD.PNX"), "something");
    openstream(out, disks, "A:NEW.PNX");
    EXPECT_EQ(failcode([&] { openstream(out, disks, "A:NEW.PNX"); }), 55);  // open already
    out.close();
}

TEST(CopyStream, AFullDiskFailsThePieceThatHandsBlocksOver) {
    simdrives disks;
    disks.flags('A').capacity = 100000;
    copystream out(disks);
    openstream(out, disks, "A:COPY.PNX");
    std::size_t done = 0;
    int code = 0;
    while (code == 0 && done < 300000) {
        code = failcode([&] { std::memset(out.room(1000), 'x', 1000); });
        if (code == 0) done += 1000;
    }
    // Blocks are handed over before a piece would pass 64 KB: the 65 pieces before the 66th
    // fit, those before the 131st do not, and the file is closed then.
    EXPECT_EQ(code, 61);
    EXPECT_EQ(done, 130000u);
    EXPECT_EQ(disks.openfiles(), 0);
    EXPECT_NO_THROW(out.close());
}

TEST(ReadAhead, RecordsReadTogetherAreThoseReadOneByOne) {
    // A document of 2000 records and a bit: what readnext gives record by record, against
    // runs of up to most records of every length read at once from the blocks read ahead;
    // with the record limit far off, and with it just past a record's start and on one
    // (record 1001 is the last when the limit lies one byte past its start, record 1000
    // when on it).
    std::string document = records(2000) + "tail";
    for (std::uint64_t limit : {recordlimit, std::uint64_t{255 * 1000 + 1}, std::uint64_t{255 * 1000}}) {
        SCOPED_TRACE(limit);
        simdrives disks;
        disks.put("DOC.DOC", document);
        recordfiles single(disks, limit), together(disks, limit);
        single.openrecords(1, "A:DOC.DOC", 255);
        together.openrecords(1, "A:DOC.DOC", 255);
        std::string one, taken;
        int readable = limit == recordlimit ? 2010 : static_cast<int>((limit + 254) / 255);
        for (int i = 0; i < readable; ++i) one += single.readnext(1);
        if (limit != recordlimit) { EXPECT_THROW(single.readnext(1), failure); }
        int most = 1;
        bool severalatonce = false;
        while (taken.size() < one.size()) {
            std::string_view read = together.readnext(1, most);
            EXPECT_GE(read.size(), 255u);
            EXPECT_LE(read.size(), static_cast<std::size_t>(most) * 255);
            EXPECT_EQ(read.size() % 255, 0u);
            severalatonce = severalatonce || read.size() > 255;
            taken += read;
            most = most % 7 + 1;
        }
        EXPECT_TRUE(severalatonce);
        EXPECT_EQ(taken, one);
        // Past the end of the file one record at a time, of zero bytes; past the limit none.
        if (limit == recordlimit)
            EXPECT_EQ(together.readnext(1, 6), std::string(255, '\0'));
        else
            EXPECT_THROW(together.readnext(1, 6), failure);
    }
}

// One object opening file after file under the same numbers, as a call over many documents
// does, a copy failing with a full disk on the way: what each document reads and its copy
// holds is what a fresh object gives.
TEST(CopyStream, FilesOneAfterAnotherUnderTheSameNumbers) {
    // Records read up to a few past the document's end, each written to the copy stream;
    // what was read and the copy, or the code of the failure.
    struct files {
        recordfiles in;
        copystream out;
        explicit files(drives& d) : in(d), out(d) {}
    };
    auto copy = [](files& f, simdrives& disks, const std::string& name, int n) {
        std::string read;
        try {
            f.in.openrecords(1, "A:" + name + ".DOC", 255);
            openstream(f.out, disks, "A:" + name + ".PNX");
            for (int i = 0; i < n; ++i) {
                std::string_view r = f.in.readnext(1);
                read += r;
                std::memcpy(f.out.room(255), r.data(), 255);
            }
            f.in.closeall();
            f.out.close();
        } catch (const failure& e) {
            f.in.closeall();
            f.out.close();
            return "failed with " + std::to_string(e.code);
        }
        return read + disks.get(name + ".PNX");
    };
    struct document {
        std::string name;
        std::string bytes;
        int reads;
        bool full;  // the disk fills up on the way
    };
    const document documents[] = {
        {"LONG", records(1200) + "end", 1203, false},
        {"FULL", records(900), 900, true},
        {"SHORT", "a short one", 3, false},
        {"EMPTY", "", 2, false},
        {"MIDDLE", records(300).substr(1000), 300, false},
    };
    simdrives many;
    faultydrives faulty(many);
    for (const auto& d : documents) many.put(d.name + ".DOC", d.bytes);
    files kept(faulty);
    for (const auto& d : documents) {
        SCOPED_TRACE(d.name);
        simdrives alone;
        faultydrives faultyalone(alone);
        alone.put(d.name + ".DOC", d.bytes);
        files fresh(faultyalone);
        for (faultydrives* f : {&faulty, &faultyalone}) {
            f->clearfault();
            f->resetcounts();
            if (d.full) f->failat(2, err::diskfull, false, diskcall::writeblocks);
        }
        std::string got = copy(kept, many, d.name, d.reads);
        EXPECT_EQ(got, copy(fresh, alone, d.name, d.reads));
        if (d.full) {
            EXPECT_EQ(got, "failed with 61");
        }
    }
}

// The record files in large blocks: records gathered for the drives leave the bytes the
// records written one by one leave, and records taken together from the blocks read ahead
// are those readnext gives one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/sim/faultydrives.h"
#include "platform/sim/simdrives.h"
#include "records/recordfiles.h"

namespace {

// Records that differ from each other, every byte value among them.
std::string records(int n) {
    std::string s(static_cast<std::size_t>(n) * 255, '\0');
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>((i * 7 + i / 255) % 256);
    return s;
}

// The file that n records written to a new file leave, gathered or one by one.
std::string written(int n, bool gathered) {
    simdrives disks;
    recordfiles f(disks);
    f.openrecords(2, "A:COPY.PNX", 255);
    if (gathered) f.gatherwrites(2);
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

TEST(GatherWrites, LeavesTheBytesOfRecordsWrittenOneByOne) {
    // Around the block and gathering sizes: a record ending on a block, one short of it,
    // the 64 KB a handover takes, and well past it.
    for (int n : {0, 1, 2, 127, 128, 129, 256, 257, 258, 514, 515, 1000, 2000}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(written(n, true), written(n, false));
    }
}

TEST(GatherWrites, RecordsInRunsLeaveTheBytesOfRecordsOneByOne) {
    // Runs of every length from 1 to 40 records, over several handovers: the file and the
    // current record as the records one by one leave them.
    std::string data = records(1100);
    simdrives disks;
    recordfiles f(disks);
    f.openrecords(2, "A:COPY.PNX", 255);
    f.gatherwrites(2);
    int done = 0;
    for (int run = 1; done < 1100; run = run % 40 + 1) {
        int n = std::min(run, 1100 - done);
        f.writerecords(2, data.data() + done * 255, n);
        done += n;
        ASSERT_EQ(f.current(2), done);
    }
    f.closeall();
    EXPECT_EQ(disks.get("COPY.PNX"), written(1100, false));
}

TEST(GatherWrites, RecordsInARunStopAtTheLastRecord) {
    // With the limit just past record 300's start, a run of 10 from record 295 on writes
    // six and fails with 5 at the seventh; the file holds the 300 records.
    simdrives disks;
    recordfiles f(disks, 255 * 299 + 1);
    f.openrecords(2, "A:COPY.PNX", 255);
    f.gatherwrites(2);
    std::string data = records(304);
    f.writerecords(2, data.data(), 294);
    try {
        f.writerecords(2, data.data() + 294 * 255, 10);
        ADD_FAILURE() << "no failure";
    } catch (const failure& e) {
        EXPECT_EQ(e.code, err::illegalcall);
    }
    EXPECT_EQ(f.current(2), 300);
    f.closeall();
    EXPECT_EQ(disks.get("COPY.PNX"), written(300, false));
}

TEST(GatherWrites, HandsTheDrivesLargeBlocksInOrder) {
    simdrives disks;
    faultydrives faulty(disks);
    recordfiles f(faulty);
    f.openrecords(2, "A:COPY.PNX", 255);
    f.gatherwrites(2);
    std::string data = records(1000);
    for (int i = 0; i < 1000; ++i) f.writerecord(2, data.data() + i * 255);
    f.closeall();
    // 255000 bytes in blocks of 64 KB: four writes, the last with the zero-filled block.
    EXPECT_EQ(faulty.calls(diskcall::writeblocks), 4);
    EXPECT_EQ(faulty.calls(diskcall::readblocks), 0);
}

TEST(GatherWrites, OnlyANewFileFromItsStart) {
    simdrives disks;
    disks.put("OLD.PNX", "something");
    recordfiles f(disks);
    f.openrecords(1, "A:OLD.PNX", 255);
    f.openrecords(2, "A:NEW.PNX", 255);
    f.writerecord(2, records(1).data());
    auto code = [&](int number) {
        try {
            f.gatherwrites(number);
        } catch (const failure& e) {
            return e.code;
        }
        return 0;
    };
    EXPECT_EQ(code(1), 54);  // not empty
    EXPECT_EQ(code(2), 54);  // a record written already
    EXPECT_EQ(code(3), 54);  // not open
}

TEST(GatherWrites, AFullDiskFailsTheRecordThatHandsBlocksOver) {
    simdrives disks;
    disks.flags('A').capacity = 100000;
    recordfiles f(disks);
    f.openrecords(2, "A:COPY.PNX", 255);
    f.gatherwrites(2);
    std::string data = records(1000);
    int failedat = -1;
    for (int i = 0; i < 1000 && failedat < 0; ++i) {
        try {
            f.writerecord(2, data.data() + i * 255);
        } catch (const failure& e) {
            EXPECT_EQ(e.code, 61);
            failedat = i;
        }
    }
    // The first handover fits, the second does not; the file is closed then.
    EXPECT_EQ(failedat, 2 * 65536 / 255);
    EXPECT_EQ(disks.openfiles(), 0);
    EXPECT_NO_THROW(f.closeall());
}

TEST(HeldAhead, RecordsTakenTogetherAreThoseReadOneByOne) {
    // A document of 2000 records and a bit: what readnext gives record by record, against
    // runs of records of every length taken from the blocks read ahead; with the record
    // limit far off, and with it just past a record's start and on one (record 1001 is the
    // last when the limit lies one byte past its start, record 1000 when on it).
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
        for (int i = 0; i < readable; ++i) {
            single.readnext(1);
            one += single.recordview(1);
        }
        if (limit != recordlimit) { EXPECT_THROW(single.readnext(1), failure); }
        int run = 1;
        while (taken.size() < one.size()) {
            std::string_view held = together.heldahead(1, run);
            if (held.empty()) {
                together.readnext(1);
                taken += together.recordview(1);
            } else {
                EXPECT_LE(held.size(), static_cast<std::size_t>(run) * 255);
                EXPECT_EQ(held.size() % 255, 0u);
                int n = static_cast<int>(held.size() / 255);
                together.takeahead(1, n);
                taken += held;
                // The last record taken is the current one, as readnext leaves it.
                EXPECT_EQ(together.recordview(1), held.substr(held.size() - 255));
            }
            run = run % 7 + 1;
        }
        EXPECT_EQ(taken, one);
        // Past the end of the file or the limit, nothing is held ahead.
        EXPECT_TRUE(together.heldahead(1, 6).empty());
    }
}

// One object opening file after file under the same numbers, as a call over many documents
// does, a copy failing with a full disk on the way: what each document reads and its copy
// holds is what a fresh object gives.
TEST(GatherWrites, FilesOneAfterAnotherUnderTheSameNumbers) {
    // Records read up to a few past the document's end, each written to the copy gathered;
    // what was read and the copy, or the code of the failure.
    auto copy = [](recordfiles& f, simdrives& disks, const std::string& name, int n) {
        std::string read;
        try {
            f.openrecords(1, "A:" + name + ".DOC", 255);
            f.openrecords(2, "A:" + name + ".PNX", 255);
            f.gatherwrites(2);
            for (int i = 0; i < n; ++i) {
                f.readnext(1);
                read += f.recordview(1);
                f.writerecord(2, f.recordview(1).data());
            }
            f.closeall();
        } catch (const failure& e) {
            f.closeall();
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
    recordfiles kept(faulty);
    for (const auto& d : documents) {
        SCOPED_TRACE(d.name);
        simdrives alone;
        faultydrives faultyalone(alone);
        alone.put(d.name + ".DOC", d.bytes);
        recordfiles fresh(faultyalone);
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

// Bytes gathered in pieces of any length, among runs of whole records, are cut into the
// records of one stream: the file the records one by one leave, and after every piece the
// records made whole count as written and the rest waits.
TEST(GatherBytes, PiecesLeaveTheBytesOfRecordsWrittenOneByOne) {
    const std::string data = records(1100);
    simdrives disks;
    recordfiles f(disks);
    f.openrecords(2, "A:COPY.PNX", 255);
    f.gatherwrites(2);
    std::size_t done = 0;
    for (std::size_t piece = 0; done < data.size(); piece = (piece * 7 + 13) % 700) {
        if (piece % 5 == 0) {
            // A run of whole records after whatever part waits.
            int n = std::min<int>(static_cast<int>(piece / 100), static_cast<int>((data.size() - done) / 255));
            f.writerecords(2, data.data() + done, n);
            done += static_cast<std::size_t>(n) * 255;
        } else {
            std::size_t n = std::min(piece, data.size() - done);
            std::memcpy(f.gatherbytes(2, n), data.data() + done, n);
            done += n;
        }
        ASSERT_EQ(f.current(2), done / 255);
        ASSERT_EQ(f.gatheredpart(2), static_cast<int>(done % 255));
    }
    f.closeall();
    EXPECT_EQ(disks.get("COPY.PNX"), written(1100, false));
}

TEST(GatherBytes, FailsBeforeTakingAny) {
    // With the limit just past record 300's start, the bytes may go up to its end and no
    // further, whether they come in pieces or as records; a failure leaves all as it was.
    simdrives disks;
    recordfiles f(disks, 255 * 299 + 1);
    f.openrecords(2, "A:COPY.PNX", 255);
    auto code = [&](auto&& write) {
        try {
            write();
        } catch (const failure& e) {
            return e.code;
        }
        return 0;
    };
    EXPECT_EQ(code([&] { f.gatherbytes(2, 1); }), 54);  // not gathered
    f.gatherwrites(2);
    EXPECT_EQ(f.gatheredpart(1), 0);
    const std::string data = records(300);
    for (std::size_t done = 0; done < 76400; done += 1000) {
        std::size_t n = std::min<std::size_t>(1000, 76400 - done);
        std::memcpy(f.gatherbytes(2, n), data.data() + done, n);
    }
    EXPECT_EQ(code([&] { f.gatherbytes(2, 101); }), 5);
    EXPECT_EQ(code([&] { f.writerecords(2, data.data(), 1); }), 5);  // would end in record 301
    EXPECT_EQ(f.current(2), 299);
    EXPECT_EQ(f.gatheredpart(2), 155);
    std::memcpy(f.gatherbytes(2, 100), data.data() + 76400, 100);
    EXPECT_EQ(f.current(2), 300);
    EXPECT_EQ(code([&] { f.gatherbytes(2, 1); }), 5);
    f.closeall();
    EXPECT_EQ(disks.get("COPY.PNX"), written(300, false));
}

TEST(GatherBytes, AFullDiskFailsThePieceThatHandsBlocksOver) {
    simdrives disks;
    disks.flags('A').capacity = 100000;
    recordfiles f(disks);
    f.openrecords(2, "A:COPY.PNX", 255);
    f.gatherwrites(2);
    std::size_t done = 0;
    int code = 0;
    while (code == 0 && done < 300000) {
        try {
            std::memset(f.gatherbytes(2, 1000), 'x', 1000);
            done += 1000;
        } catch (const failure& e) {
            code = e.code;
        }
    }
    // Blocks are handed over before a piece would pass 64 KB: the 65 pieces before the 66th
    // fit, those before the 131st do not, and the file is closed then.
    EXPECT_EQ(code, 61);
    EXPECT_EQ(done, 130000u);
    EXPECT_EQ(disks.openfiles(), 0);
    EXPECT_NO_THROW(f.closeall());
}

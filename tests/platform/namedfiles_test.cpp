// The files of one call, found again by place and by identity: many of them, in a few
// folders, as the set grows through several sizes of its tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/posix/hostcopy.h"

namespace {

namedfile file(const std::string& place, std::uint64_t inode) {
    return namedfile{place, place, inode == 0 ? fileidentity{} : fileidentity{7, inode}};
}

std::string placeof(int i) { return "/docs/" + std::to_string(i % 3) + "/D" + std::to_string(i) + ".DOC"; }

TEST(NamedFiles, FindsEachByPlaceAndIdentityAsTheSetGrows) {
    const int n = 3000;
    std::vector<std::string> owners;
    owners.reserve(n);
    for (int i = 0; i < n; ++i) owners.push_back("doc" + std::to_string(i));
    namedfiles set;
    for (int i = 0; i < n; ++i) {
        // Every other file is not there yet: known by its place alone.
        set.add(file(placeof(i), i % 2 == 0 ? 1000 + i : 0), owners[i]);
        ASSERT_EQ(set.size(), static_cast<std::size_t>(i + 1));
    }
    for (int i = 0; i < n; i += 7) {
        SCOPED_TRACE(i);
        const std::string* byplace = set.find(file(placeof(i), 0));
        ASSERT_NE(byplace, nullptr);
        EXPECT_EQ(*byplace, owners[i]);
        EXPECT_EQ(set.find(file(placeof(i), 0), i), nullptr) << "itself left out";
        if (i % 2 == 0) {
            const std::string* byidentity = set.find(file("/elsewhere/" + std::to_string(i), 1000 + i));
            ASSERT_NE(byidentity, nullptr);
            EXPECT_EQ(*byidentity, owners[i]);
        }
    }
    // The same own name in another folder, a folder never seen, and the place's folder alone
    // are other places.
    EXPECT_EQ(set.find(file("/docs/1/D0.DOC", 0)), nullptr);
    EXPECT_EQ(set.find(file("/other/D0.DOC", 0)), nullptr);
    EXPECT_EQ(set.find(file("/docs/0/", 0)), nullptr);
    EXPECT_EQ(set.find(file("D0.DOC", 0)), nullptr);
}

TEST(NamedFiles, TheFirstOfTwoAndANewIdentity) {
    std::string a = "a", b = "b", c = "c";
    namedfiles set;
    set.add(file("/x/A.PNX", 0), a);
    set.add(file("/x/A.PNX", 0), b);   // the same place twice: the first is told
    set.add(file("/x/B.PNX", 55), c);  // there already, as file 55
    EXPECT_EQ(*set.find(file("/x/A.PNX", 0)), a);
    EXPECT_EQ(*set.find(file("/x/A.PNX", 0), 0), b);
    EXPECT_EQ(*set.find(file("/x/A.PNX", 0), 1), a);
    // The first, once written, is file 9; the second is made afresh as file 66.
    set.identify(0, fileidentity{7, 9});
    set.identify(2, fileidentity{7, 66});
    EXPECT_EQ(*set.find(file("/y/a.pnx", 9)), a) << "the same file under another name";
    EXPECT_EQ(*set.find(file("/y/other", 66)), c);
    EXPECT_EQ(set.find(file("/y/other", 55)), nullptr) << "the identity it had before is gone";
    // Names without a folder are places of their own.
    std::string d = "d";
    set.add(file("LOOSE.PNX", 0), d);
    EXPECT_EQ(*set.find(file("LOOSE.PNX", 0)), d);
    EXPECT_EQ(set.find(file("/x/LOOSE.PNX", 0)), nullptr);
}

}  // namespace

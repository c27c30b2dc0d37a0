// Properties of whole copies of generated documents. stripno undoes parno, and parno over
// its own copy changes nothing, through the end-of-text mark: after the mark the copies
// differ by where their records fall, since each program reads on only to the record that
// holds the first end character (and on when a rule asks for more): old text left after
// the mark is read, and a paragraph in it recognised, only as far as the records reach.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/documents.h"
#include "tests/support/transform.h"

namespace {

// The text through the first end character (26, or 0 past the end of the file).
std::string throughend(const std::string& t) {
    std::size_t end = t.find_first_of(std::string("\x1a\0", 2));
    return end == std::string::npos ? t : t.substr(0, end + 1);
}

documentshape shapeof(std::uint32_t seed) {
    documentshape shape;
    shape.bytes = 300 + static_cast<long>(seed * 7919 % 12000);
    shape.textafterend = seed % 3 == 0;
    shape.zerosafterend = seed % 5 == 0 ? 0 : -1;
    return shape;
}

// Every record whole, the last one ending in the blank fill.
void expectrecords(const transformresult& r) {
    ASSERT_FALSE(r.copy.empty());
    EXPECT_EQ(r.copy.size() % 255, 0u);
    EXPECT_EQ(r.copy.back(), ' ');
}

TEST(Properties, StripnoUndoesParno) {
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        std::string doc = wordstardocument(seed, shapeof(seed));
        transformresult numbered = transform(numberingprogram(), doc);
        transformresult stripped = transform(unnumberingprogram(), doc);
        transformresult undone = transform(unnumberingprogram(), numbered.copy);
        expectrecords(numbered);
        expectrecords(undone);
        ASSERT_EQ(throughend(undone.copy), throughend(stripped.copy));
        // Both programs recognise the same paragraphs and note the same six-blank lines;
        // old text after the end mark is read as far as the records fall, so it is left out.
        EXPECT_EQ(numbered.parnum, stripped.parcount);
        EXPECT_EQ(numbered.sixlist, stripped.sixlist);
        if (!shapeof(seed).textafterend) {
            EXPECT_EQ(undone.parcount, stripped.parcount);
            EXPECT_EQ(undone.sixlist, stripped.sixlist);
        }
    }
}

TEST(Properties, StripnoGivesBackADocumentWithoutNumbers) {
    documentshape shape;
    shape.oddities = false;
    shape.numberedpercent = 0;
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
        SCOPED_TRACE(seed);
        shape.bytes = 200 + seed * 211;
        std::string doc = wordstardocument(seed, shape);
        transformresult undone =
            transform(unnumberingprogram(), transform(numberingprogram(), doc).copy);
        ASSERT_EQ(throughend(undone.copy), throughend(doc));
    }
}

TEST(Properties, ParnoOverItsOwnCopyChangesNothing) {
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        std::string doc = wordstardocument(seed, shapeof(seed));
        int16 start = static_cast<int16>(1 + seed % 500);
        transformresult once = transform(numberingprogram(), doc, start);
        transformresult twice = transform(numberingprogram(), once.copy, start);
        ASSERT_EQ(throughend(twice.copy), throughend(once.copy));
        if (!shapeof(seed).textafterend) {
            // With nothing but zero bytes after the mark, through its whole record.
            std::size_t records = (throughend(once.copy).size() + 254) / 255 * 255;
            EXPECT_EQ(twice.copy.substr(0, records), once.copy.substr(0, records));
            EXPECT_EQ(twice.parnum, once.parnum);
            EXPECT_EQ(twice.sixlist, once.sixlist);
        }
    }
}

// A copy from the shell takes each paragraph in one step where nothing can fail, and
// gathers its records: the same copy, counts and six-blank list as the interactive run,
// whatever the document, the first number and where numbering stops.
TEST(Properties, CopiesFromTheShellAreTheInteractiveOnes) {
    std::vector<std::pair<std::string, int16>> docs;
    for (std::uint32_t seed = 1; seed <= 120; ++seed)
        docs.emplace_back(wordstardocument(seed, shapeof(seed)), static_cast<int16>(seed % 7 == 0 ? 32740 : seed));
    // Lines longer than a text can be, before and among paragraphs.
    std::string longline(40000, 'x');
    docs.emplace_back(longline + "\r\n     7.  After.\r\n     Next" + longline + "\r\n     8.  End.\r\n\x1a", 1);
    docs.emplace_back("     1.  A\r\n     22.\r\n     333.  \r\n      six\r\n     4.  ", 9);
    for (const description* p : {&numberingprogram(), &unnumberingprogram()}) {
        for (std::size_t i = 0; i < docs.size(); ++i) {
            SCOPED_TRACE(std::string(p->name) + " document " + std::to_string(i));
            transformresult watched = transform(*p, docs[i].first, docs[i].second);
            transformresult shell = transformfromshell(*p, docs[i].first, docs[i].second);
            ASSERT_EQ(shell.copy, watched.copy);
            EXPECT_EQ(shell.tail, watched.tail);
            EXPECT_EQ(shell.parnum, watched.parnum);
            EXPECT_EQ(shell.parcount, watched.parcount);
            EXPECT_EQ(shell.sixnext, watched.sixnext);
            EXPECT_EQ(shell.sixlist, watched.sixlist);
        }
    }
}

// Past paragraph 32767 parno copies the rest as it stands; stripno still undoes what it
// numbered, and a second parno gives the same copy.
TEST(Properties, NumberingStopsAfter32767) {
    documentshape shape;
    shape.oddities = false;
    shape.numberedpercent = 30;
    std::string doc = "Head\r\n";
    std::string para = "     12.  Short paragraph.\r\n";
    for (int n = 0; n < 32800; ++n) doc += para;
    doc += "\x1a";
    transformresult once = transform(numberingprogram(), doc, 32760);
    EXPECT_NE(once.copy.find("\r\n     32767.  Short"), std::string::npos);
    EXPECT_EQ(once.copy.find("\r\n     -"), std::string::npos);
    EXPECT_EQ(once.copy.find("\r\n     32768"), std::string::npos);
    // The eighth paragraph got the last number; every one after it keeps its old 12.
    std::size_t last = once.copy.find("     32767.  ");
    EXPECT_EQ(once.copy.find("     1.  ", last), std::string::npos);
    EXPECT_EQ(once.copy.substr(last + para.size() + 3, para.size()), para);
    transformresult twice = transform(numberingprogram(), once.copy, 32760);
    EXPECT_EQ(throughend(twice.copy), throughend(once.copy));
    EXPECT_EQ(throughend(transform(unnumberingprogram(), once.copy).copy),
              throughend(transform(unnumberingprogram(), doc).copy));
}

}  // namespace

namespace {

std::string sample(const std::string& name) {
    std::ifstream in(std::string(PARNO_SOURCE_DIR) + "/samples/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct samplecase {
    const char* name;
    int paragraphs;
    std::vector<int16> sixlist;  // numbering from 10
};

TEST(Samples, NumberedFromTenAndBackAgain) {
    const samplecase cases[] = {
        {"LETTER.DOC", 3, {12}}, {"MINUTES.DOC", 5, {13}}, {"STORY.DOC", 4, {}}};
    for (const samplecase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string doc = sample(c.name);
        ASSERT_FALSE(doc.empty());
        transformresult numbered = transform(numberingprogram(), doc, 10);
        for (int n = 10; n < 10 + c.paragraphs; ++n)
            EXPECT_NE(numbered.copy.find("\n     " + std::to_string(n) + ".  "), std::string::npos);
        EXPECT_EQ(numbered.copy.find("\n     " + std::to_string(10 + c.paragraphs) + "."),
                  std::string::npos);
        EXPECT_EQ(numbered.parnum, 10 + c.paragraphs);
        EXPECT_EQ(numbered.sixlist, c.sixlist);
        transformresult undone = transform(unnumberingprogram(), numbered.copy);
        EXPECT_EQ(throughend(undone.copy), throughend(transform(unnumberingprogram(), doc).copy));
        EXPECT_EQ(undone.parcount, 1 + c.paragraphs);
    }
}

}  // namespace

// Every input the fuzz targets ever broke a property with, and every seed they start from,
// run through the same checks here, so that the ordinary build keeps them mended.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/checks.h"

namespace {

namespace fs = std::filesystem;

using checkfunction = std::string (*)(std::string_view);

struct target {
    const char* name;
    checkfunction check;
};

// Each name is both the label in a failure message and the folder searched under findings and
// corpus, so renaming one means renaming its folders.
const target targets[] = {
    {"answers", checkanswers},
    {"names", checknames},
    {"keys", checkkeys},
    {"transform", checktransform},
    {"search", checksearch},
};

std::vector<fs::path> inputs(const std::string& folder, const char* name) {
    std::vector<fs::path> files;
    fs::path dir = fs::path(PARNO_SOURCE_DIR) / "tests" / "fuzz" / folder / name;
    // A missing folder gives an empty list, not an exception, so a target without findings passes;
    // names starting with a dot are skipped.
    if (fs::is_directory(dir))
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file() && e.path().filename().string()[0] != '.') files.push_back(e.path());
    // Directory iteration has no set order; sorting keeps failures in the same order on every run.
    std::sort(files.begin(), files.end());
    return files;
}

std::string readall(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text from readall lives until the whole expectation is evaluated, so the view passed to the
// check stays valid.
void replay(const std::string& folder) {
    for (const target& t : targets)
        for (const fs::path& p : inputs(folder, t.name))
            EXPECT_EQ(t.check(readall(p)), "") << t.name << ": " << p.filename().string();
}

TEST(FuzzInputs, FindingsStayFixed) { replay("findings"); }

TEST(FuzzInputs, SeedsKeepEveryProperty) {
    // Without this, a missing or empty corpus folder would let replay pass having checked nothing.
    for (const target& t : targets) EXPECT_FALSE(inputs("corpus", t.name).empty()) << t.name;
    replay("corpus");
}

}  // namespace

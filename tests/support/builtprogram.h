// The programs the tests run: those of this build, or where PARNO_PROGRAMS names a folder,
// the programs of the same names in it, another build to try the same cases on.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// built is the path of the program of this build.
inline std::string builtprogram(const std::string& built) {
    const char* other = std::getenv("PARNO_PROGRAMS");
    if (other == nullptr || *other == 0) return built;
    return std::string(other) + "/" + std::filesystem::path(built).filename().string();
}

#include "platform/windows/wildcards.h"

#include <windows.h>

#include <algorithm>

#include "platform/windows/widetext.h"

bool haswildcard(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

std::size_t windowsownname(const std::string& name) {
    std::size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos) return slash + 1;
    return name.size() >= 2 && name[1] == ':' ? 2 : 0;
}

std::vector<std::string> expandwildcards(std::span<char* const> names) {
    std::vector<std::string> all;
    all.reserve(names.size());
    for (const char* given : names) {
        std::string name = given;
        std::size_t own = windowsownname(name);
        if (!haswildcard(name.substr(own)) || haswildcard(name.substr(0, own))) {
            all.push_back(name);
            continue;
        }
        std::vector<std::wstring> found;
        WIN32_FIND_DATAW entry;
        HANDLE h = FindFirstFileExW(widen(name).c_str(), FindExInfoBasic, &entry,
                                    FindExSearchNameMatch, nullptr, 0);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                std::wstring n = entry.cFileName;
                if (n != L"." && n != L"..") found.push_back(n);
            } while (FindNextFileW(h, &entry));
            FindClose(h);
        }
        if (found.empty()) {
            all.push_back(name);
            continue;
        }
        std::sort(found.begin(), found.end(), [](const std::wstring& a, const std::wstring& b) {
            int c = CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE);
            return c == CSTR_LESS_THAN || (c == CSTR_EQUAL && a < b);
        });
        std::string folder = name.substr(0, own);
        for (const std::wstring& n : found) all.push_back(folder + narrow(n));
    }
    return all;
}

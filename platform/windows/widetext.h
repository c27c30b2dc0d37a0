// UTF-8 and the system's UTF-16 texts: every name the Windows side hands the system goes
// through the wide-character calls.
#pragma once

#include <string>

std::wstring widen(const std::string& utf8);
std::string narrow(const std::wstring& wide);

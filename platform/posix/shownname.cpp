#include "platform/posix/shownname.h"

#include <clocale>
#include <cwchar>
#include <cwctype>

namespace {

// The user's locale is taken only for the first name that needs it: loading it costs more
// memory than the rest of a run of plain names.
void takeuserlocale() {
    static const bool taken = [] {
        std::setlocale(LC_CTYPE, "");
        return true;
    }();
    (void)taken;
}

}  // namespace

std::size_t localeprintable(const std::string& name, std::size_t at) {
    takeuserlocale();
    std::mbstate_t state{};
    wchar_t c = 0;
    std::size_t n = std::mbrtowc(&c, name.data() + at, name.size() - at, &state);
    if (n == 0 || n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2)) return 0;
    return std::iswprint(static_cast<wint_t>(c)) && !formatcharacter(static_cast<std::uint32_t>(c))
               ? n
               : 0;
}

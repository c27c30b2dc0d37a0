#include "screens/namefit.h"

#include <algorithm>

namespace {

const text dots = "...";

// The length of the extension at the end of name: its last period and what follows, when
// that period stands after the last backslash; 0 without one.
std::size_t extensionlength(const text& name) {
    std::size_t period = name.rfind('.');
    if (period == text::npos) return 0;
    std::size_t slash = name.rfind('\\');
    if (slash != text::npos && slash > period) return 0;
    return name.size() - period;
}

}  // namespace

text fitname(const text& name, int room) {
    if (room < 0) room = 0;
    auto width = static_cast<std::size_t>(room);
    if (name.size() <= width) return name;
    if (width <= dots.size()) return name.substr(0, width);
    std::size_t keep = width - dots.size();
    std::size_t tail = keep / 2;
    std::size_t extension = extensionlength(name);
    if (extension > tail) tail = std::min(extension, keep - (keep + 2) / 3);
    std::size_t head = keep - tail;
    return name.substr(0, head) + dots + name.substr(name.size() - tail);
}

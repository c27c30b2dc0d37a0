#include "platform/terminal/speaker.h"

#include <curses.h>

namespace {

// The beep sounds 800 Hz; the warning sound starts with 1000 Hz (and goes on with 500 Hz,
// which must not ring the bell a second time).
bool bellfor(int hz) { return hz == 800 || hz == 1000; }

}  // namespace

void terminalspeaker::sound(int hz, std::int64_t, std::int64_t) {
    if (bellfor(hz) && !isendwin()) beep();
}

#include "platform/web/webpc.h"

#include <emscripten.h>

#include <string>

#include "platform/web/frame.h"
#include "platform/web/webkeys.h"

// The page's side of each call is Module.page, the object the page hands to the program
// when it starts it (web/page/page.js).

EM_JS(void, pagewrite, (const std::uint8_t* bytes, int count), {
    Module.page.write(HEAPU8.slice(bytes, bytes + count));
});

EM_JS(void, pagerestore, (int keeppicture), { Module.page.restore(keeppicture !== 0); });

// A turn for the browser: it draws what was written and takes the keys typed meanwhile.
EM_ASYNC_JS(void, pageyield, (), { await Module.page.yieldturn(); });

// The next key the page holds: 0 for none; 1 for a key pressed, its name in name and its
// modifiers in value; 2 for a character typed, its code in value.
EM_JS(int, pagenextkey, (char* name, int room, int* value), {
    const k = Module.page.nextkey();
    if (!k) return 0;
    if (k.character !== undefined) {
        HEAP32[value >> 2] = k.character;
        return 2;
    }
    stringToUTF8(k.key, name, room);
    HEAP32[value >> 2] = k.mods;
    return 1;
});

EM_ASYNC_JS(void, pagewaitkey, (double milliseconds), { await Module.page.waitkey(milliseconds); });

EM_JS(int, pagestopping, (), { return Module.page.stopping() ? 1 : 0; });

EM_ASYNC_JS(void, pagesleep, (double milliseconds), {
    await new Promise((wake) => setTimeout(wake, milliseconds));
});

EM_JS(void, pagetone, (int hz, double delay, double length), { Module.page.tone(hz, delay, length); });

EM_JS(void, pagesilence, (), { Module.page.silence(); });

EM_JS(void, pageended, (int status), { Module.page.ended(status); });

namespace {

std::int64_t nanoseconds() { return static_cast<std::int64_t>(emscripten_get_now() * 1e6); }

double milliseconds(std::int64_t ns) { return static_cast<double>(ns) / 1e6; }

}  // namespace

void webdisplay::draw(const screenimage& image) {
    std::string frame = framebetween(shown, image, first);
    first = false;
    shown = image;
    lastdraw = nanoseconds();
    if (!frame.empty())
        pagewrite(reinterpret_cast<const std::uint8_t*>(frame.data()), static_cast<int>(frame.size()));
}

int webdisplay::present(const screenimage& image, bool now) {
    if (restored) return 0;
    if (now) {
        draw(image);
        return 0;
    }
    // A picture that changes faster than a reader could follow (a long document's
    // progress line) is drawn now and then; the browser gets its turn with each drawing,
    // so the page stays alive through a long copy.
    if (nanoseconds() - lastdraw < drawinterval) return 0;
    draw(image);
    pageyield();
    return 0;
}

void webdisplay::restore(bool keeppicture) {
    if (restored) return;
    restored = true;
    pagerestore(keeppicture ? 1 : 0);
}

bool webkeyboard::poll(pckey& key) {
    char name[64];
    int value = 0;
    for (;;) {
        int kind = pagenextkey(name, sizeof name, &value);
        if (kind == 0) return false;
        bool known = kind == 1 ? pckeyofkey(name, value, key)
                               : pckeyofcharacter(static_cast<char32_t>(value), key);
        if (known) return true;  // a key the PC has not is passed over
    }
}

void webkeyboard::idle(std::int64_t deadline) {
    std::int64_t left = deadline - nanoseconds();
    pagewaitkey(left > 0 ? milliseconds(left) : 0);
}

bool webkeyboard::stoprequested() { return pagestopping() != 0; }

std::int64_t webclock::now() { return nanoseconds(); }

void webclock::sleepuntil(std::int64_t t) {
    std::int64_t left = t - nanoseconds();
    if (left > 0) pagesleep(milliseconds(left));
}

void webspeaker::sound(int hz, std::int64_t start, std::int64_t duration) {
    std::int64_t delay = start - clock.now();
    pagetone(hz, delay > 0 ? milliseconds(delay) : 0, milliseconds(duration));
}

void webspeaker::silence() { pagesilence(); }

void tellpageended(int status) { pageended(status); }

// The PC speaker on a real terminal: the beep and the warning sound ring the terminal's
// bell; a terminal has no other tones, so the rest keep their time in silence.
#pragma once

#include "platform/speaker.h"

class terminalspeaker final : public speaker {
public:
    void sound(int hz, std::int64_t start, std::int64_t duration) override;
    void silence() override {}
};

// The failure code that an operation throws, 0 when it returns.
#pragma once

#include "base/text.h"

template <class F>
int failcode(F&& f) {
    try {
        f();
    } catch (const failure& e) {
        return e.code;
    }
    return 0;
}

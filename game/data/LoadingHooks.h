// What the start-up around the loaders keeps going while they work, and the
// preferences they follow: the title music's idle time, the screens' idle
// pass, the loading bar, all owned by the folders above, which install them
// at start-up. Until then the idles and the bar do nothing, start-up counts
// as over, and the preferences read as zero. Game thread only.
#pragma once

#include <cstdint>

struct LoadingHooks {
    void (*idleMusic)();
    // Lets the screens run up to maxPasses of their idle pass.
    void (*idleScreen)(int16_t maxPasses);
    void (*advanceLoadingBar)(double amount);
    void (*disposeLoadingBar)();
    // Whether start-up has finished.
    bool (*gameReady)();
    // The preferences' sound volume (0..8) and their four ship-detail
    // switches (every sprite set, glow, weapon glow, lights), read when used.
    const int16_t* volume;
    const uint8_t* shipDetail;
};

// Every member must be set; null restores the defaults.
void SetLoadingHooks(const LoadingHooks* hooks);
const LoadingHooks& GetLoadingHooks();

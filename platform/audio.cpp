#include "platform/audio.h"

#ifdef GEM_HAVE_SDL2

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>

namespace platform {

namespace {

constexpr int kSampleRate = 44100;
constexpr float kVolume = 0.12f;  // a speaker, not an alarm
// The shortest sound a tone makes: a click of a millisecond must still be heard
// even when it starts and stops between two callbacks.
constexpr int kMinBurstSamples = kSampleRate * 4 / 1000;

struct Audio {
    enum class State { NotTried, Open, Failed };
    State state = State::NotTried;
    SDL_AudioDeviceID device = 0;
    std::atomic<int> hz{0};
    std::atomic<uint32_t> starts{0};    // tones started so far
    std::atomic<int> lastHz{0};         // the frequency of the last tone started
    std::atomic<int> lastLengthMs{0};   // how long the last finished tone lasted
    std::chrono::steady_clock::time_point startedAt{};
    // Audio thread only.
    uint32_t seenStarts = 0;
    double phase = 0;                   // 0..1 through the current period
    int burstLeft = 0;
    int burstHz = 0;
};
Audio audio;

void fill(void*, Uint8* stream, int len) {
    auto* out = reinterpret_cast<float*>(stream);
    const int n = len / static_cast<int>(sizeof(float));
    int hz = audio.hz.load();
    const uint32_t starts = audio.starts.load();
    if (starts != audio.seenStarts) {
        audio.seenStarts = starts;
        if (hz == 0) {
            // A tone began and ended since the last buffer: play it for as long as it lasted.
            audio.burstHz = audio.lastHz.load();
            audio.burstLeft = std::max(kMinBurstSamples, audio.lastLengthMs.load() * kSampleRate / 1000);
        }
    }
    for (int i = 0; i < n; ++i) {
        int f = hz;
        if (f == 0 && audio.burstLeft > 0) {
            f = audio.burstHz;
            --audio.burstLeft;
        }
        if (f <= 0 || f >= kSampleRate / 2) {
            out[i] = 0;
            continue;
        }
        out[i] = audio.phase < 0.5 ? kVolume : -kVolume;
        audio.phase += static_cast<double>(f) / kSampleRate;
        if (audio.phase >= 1) audio.phase -= 1;
    }
}

}  // namespace

bool audioOpen() {
    if (audio.state != Audio::State::NotTried) return audio.state == Audio::State::Open;
    audio.state = Audio::State::Failed;
    // Signals stay the program's own: SDL must not turn them into a quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{}, have{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;  // about 12 ms: short enough for the card ticks
    want.callback = fill;
    audio.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audio.device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(audio.device, 0);
    audio.state = Audio::State::Open;
    return true;
}

void audioToneOn(int hz) {
    if (!audioOpen()) return;
    audio.lastHz = hz;
    audio.hz = hz;
    audio.startedAt = std::chrono::steady_clock::now();
    audio.starts.fetch_add(1);
}

void audioToneOff() {
    if (audio.state != Audio::State::Open || audio.hz.load() == 0) return;
    const auto lasted = std::chrono::steady_clock::now() - audio.startedAt;
    audio.lastLengthMs = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(lasted).count());
    audio.hz = 0;
}

void audioClose() {
    if (audio.state == Audio::State::Open) {
        SDL_CloseAudioDevice(audio.device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    audio.device = 0;
    audio.hz = 0;
    audio.state = Audio::State::NotTried;
}

}  // namespace platform

#else

namespace platform {
bool audioOpen() { return false; }
void audioToneOn(int) {}
void audioToneOff() {}
void audioClose() {}
}  // namespace platform

#endif

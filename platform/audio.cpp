#include "platform/audio.h"

#include <algorithm>

#ifdef GEM_HAVE_SDL2

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>

#endif

namespace platform {

namespace {
constexpr float kVolume = 0.12f;  // a speaker, not an alarm
}

void audioSquareWave(float* out, int samples, int hz, double& phase) {
    if (hz <= 0 || hz >= kAudioSampleRate / 2) {
        std::fill(out, out + samples, 0.0f);
        return;
    }
    const double step = static_cast<double>(hz) / kAudioSampleRate;
    for (int i = 0; i < samples; ++i) {
        out[i] = phase < 0.5 ? kVolume : -kVolume;
        phase += step;
        if (phase >= 1) phase -= 1;
    }
}

#ifdef GEM_HAVE_SDL2

namespace {

// The shortest sound a tone makes: a click of a millisecond must still be heard
// even when it starts and stops between two callbacks.
constexpr int kMinBurstSamples = kAudioSampleRate * 4 / 1000;

struct Audio {
    enum class State { NotTried, Open, Failed };
    State state = State::NotTried;
    SDL_AudioDeviceID device = 0;
    std::atomic<int> hz{0};
    std::atomic<uint32_t> starts{0};   // tones started so far
    std::atomic<int> lastHz{0};        // the frequency of the last tone started
    std::atomic<int> lastLengthMs{0};  // how long the last finished tone lasted
    std::chrono::steady_clock::time_point startedAt{};
    // Audio thread only.
    uint32_t seenStarts = 0;
    double phase = 0;
    int burstLeft = 0;
    int burstHz = 0;
};
Audio audio;

void fill(void*, Uint8* stream, int len) {
    auto* out = reinterpret_cast<float*>(stream);
    const int n = len / static_cast<int>(sizeof(float));
    const int hz = audio.hz.load();
    const uint32_t starts = audio.starts.load();
    if (starts != audio.seenStarts) {
        audio.seenStarts = starts;
        if (hz == 0) {
            // A tone began and ended since the last buffer: play it for as long as it lasted.
            audio.burstHz = audio.lastHz.load();
            audio.burstLeft = std::max(kMinBurstSamples, audio.lastLengthMs.load() * kAudioSampleRate / 1000);
        }
    }
    int i = 0;
    if (hz == 0 && audio.burstLeft > 0) {
        i = std::min(n, audio.burstLeft);
        audio.burstLeft -= i;
        audioSquareWave(out, i, audio.burstHz, audio.phase);
    }
    audioSquareWave(out + i, n - i, hz, audio.phase);
}

// Sound libraries report a missing device on stderr, which would scribble over
// the terminal's screen; while the device is looked for, stderr goes nowhere.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

bool openDevice() {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{}, have{};
    want.freq = kAudioSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;  // about 12 ms: short enough for the card ticks
    want.callback = fill;
    audio.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audio.device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

bool audioOpen() {
    if (audio.state != Audio::State::NotTried) return audio.state == Audio::State::Open;
    audio.state = Audio::State::Failed;
    // Signals stay the program's own: SDL must not turn them into a quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!openDevice()) return false;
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

#else

bool audioOpen() { return false; }
void audioToneOn(int) {}
void audioToneOff() {}
void audioClose() {}

#endif

}  // namespace platform

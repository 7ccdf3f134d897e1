#include "platform/audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

TEST(Audio, TheSpeakerToneIsASquareWaveOfItsFrequency) {
    // 441 Hz at 44100 samples a second: periods of 100 samples, half high, half low.
    std::vector<float> s(1000);
    double phase = 0;
    platform::audioSquareWave(s.data(), 1000, 441, phase);
    int flips = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        ASSERT_NE(s[i], 0.0f);
        EXPECT_EQ(s[i] > 0, (i % 100) < 50) << i;
        if (i && (s[i] > 0) != (s[i - 1] > 0)) ++flips;
    }
    EXPECT_EQ(flips, 19);
    EXPECT_NEAR(phase, 0.0, 1e-9);  // ten whole periods: the next buffer goes on seamlessly

    for (int hz : {0, -5, platform::kAudioSampleRate / 2, 100000}) {
        std::vector<float> quiet(64, 1.0f);
        double p = 0.25;
        platform::audioSquareWave(quiet.data(), 64, hz, p);
        EXPECT_EQ(quiet, std::vector<float>(64, 0.0f)) << hz;
    }
}

#ifdef GEM_HAVE_SDL2
TEST(Audio, TonesPlayOnTheDummyDeviceAndWithoutOneStaySilent) {
    // Each test runs in its own process, so the driver choice stays here.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_TRUE(platform::audioOpen());
    platform::audioToneOn(440);
    platform::audioToneOff();
    platform::audioClose();

    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(platform::audioOpen());
    platform::audioToneOn(440);  // silent, and no harm done
    platform::audioToneOff();
    EXPECT_FALSE(platform::audioOpen());  // the first outcome holds
}
#endif

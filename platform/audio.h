// The PC speaker's tone, played as a square wave on the sound device. The
// device is opened on the first tone; without one the program stays silent
// and keeps its timing (the pauses are timed by the caller, not by the sound).
#pragma once

namespace platform {

// Opens the sound device once; later calls report the first outcome. Fast and
// silent when there is no device.
bool audioOpen();
// Starts (or changes) the tone; opens the device first if need be.
void audioToneOn(int hz);
void audioToneOff();
// Closes the device (before SDL is shut down); a later tone opens it again.
void audioClose();

// What the device plays: samples of a square wave of hz at kAudioSampleRate,
// going on from phase (0..1 through a period, updated); silence for a
// frequency of 0 or one at or above half the sample rate.
inline constexpr int kAudioSampleRate = 44100;
void audioSquareWave(float* out, int samples, int hz, double& phase);

}  // namespace platform

#pragma once
// Plays a sound file asynchronously: play() returns at once, a new sound
// replaces the one still playing. What plays nothing is said by play(): the
// player itself reports nothing when there is no device, so the file and
// the device are looked at first.

#include <functional>
#include <memory>
#include <string>

class QSoundEffect;

namespace platform {

class SoundPlayer {
public:
    // `hasOutputDevice` answers whether a sound can be heard; by default the
    // audio outputs Qt knows are asked.
    explicit SoundPlayer(std::function<bool()> hasOutputDevice = {});
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Empty when the sound is started; else why it is not: the file's error
    // ("No such file or directory"), "not a WAV sound file" or "no audio
    // output device".
    std::string play(const std::string& file);

private:
    void release();

    std::function<bool()> hasOutputDevice_;
    std::unique_ptr<QSoundEffect> effect_;
};

}  // namespace platform

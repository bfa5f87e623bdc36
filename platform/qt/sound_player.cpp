#include "platform/qt/sound_player.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/scoped_fd.h"

namespace platform {

namespace {

// Why the file cannot be played, judged by what the player needs: a
// readable file that begins as a WAV file does.
std::string fileProblem(const std::string& file)
{
    // Not blocking on a named pipe someone gave as a sound.
    const ScopedFd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.fd < 0)
        return std::strerror(errno);
    struct stat info {};
    if (::fstat(fd.fd, &info) != 0)
        return std::strerror(errno);
    if (S_ISDIR(info.st_mode))
        return std::strerror(EISDIR);
    char head[12];
    const ssize_t n = S_ISREG(info.st_mode) ? ::read(fd.fd, head, sizeof head) : 0;
    if (n < 0)
        return std::strerror(errno);
    const bool riff = n == sizeof head && (std::memcmp(head, "RIFF", 4) == 0 || std::memcmp(head, "RIFX", 4) == 0) &&
                      std::memcmp(head + 8, "WAVE", 4) == 0;
    return riff ? std::string() : "not a WAV sound file";
}

bool qtHasOutputDevice() { return !QMediaDevices::audioOutputs().isEmpty(); }

}  // namespace

SoundPlayer::SoundPlayer(std::function<bool()> hasOutputDevice)
    : hasOutputDevice_(hasOutputDevice ? std::move(hasOutputDevice) : qtHasOutputDevice)
{
}

SoundPlayer::~SoundPlayer() { release(); }

void SoundPlayer::release()
{
    if (!effect_)
        return;
    effect_->stop();
    // A sound still loading is finished first (briefly, and never waiting
    // for playback), so that its loader does not outlive the effect.
    QDeadlineTimer limit(1000);
    while (effect_->status() == QSoundEffect::Loading && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    effect_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::string SoundPlayer::play(const std::string& file)
{
    std::string problem = fileProblem(file);
    if (problem.empty() && !hasOutputDevice_())
        problem = "no audio output device";
    if (!problem.empty())
        return problem;
    release();
    // A fresh effect per sound: the source of a playing one is not changed.
    effect_ = std::make_unique<QSoundEffect>();
    effect_->setSource(QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(file))));
    effect_->play();
    return {};
}

}  // namespace platform

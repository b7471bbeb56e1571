#pragma once

#include <QString>

#include <memory>

class QIODevice;

// The sound card's end of the music player: a stream of 16-bit samples pulled from a source.
// Qt Multimedia sits behind it in a module of the program's own (lumivor_sound), loaded only when
// music is first played or a sound output is asked for, so that a start, a project without music
// and every command that plays no music leave the sound system and its libraries unloaded.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Starts pulling samples from `source`; false when the output turned out not to work.
    virtual bool start(QIODevice* source) = 0;
    virtual void stop() = 0;
    // Microseconds of sound played since start().
    virtual qint64 processedUSecs() const = 0;
};

// An output for the format on the machine's default device, or none: no device, a format it does
// not take, or a sound module that cannot be loaded.
std::unique_ptr<SoundOutput> openSoundOutput(int sampleRate, int channels);
// Whether the machine has any sound output at all.
bool anySoundOutput();

// The sound module, loaded once from `path` and kept: a library with the sound system's threads
// behind it cannot be unloaded safely. The program's own is one of its modules (ProgramModule.h).
struct SoundModule {
    using Open = SoundOutput* (*)(int sampleRate, int channels);
    using Any = bool (*)();
    Open open = nullptr;
    Any any = nullptr;
    QString problem; // why it could not be loaded; empty when it was
};
SoundModule loadSoundModule(const QString& path);
QString soundModulePath();

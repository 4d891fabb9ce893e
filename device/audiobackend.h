#pragma once
#include <functional>
#include <memory>

class PcmSink;
class QIODevice;

// The part of the audio output that uses Qt Multimedia is a module of its
// own (libtavrik-audio.so), loaded with the first playback: linked, Qt
// Multimedia and the sound libraries below it (PulseAudio, codecs) would be
// loaded with the program at every start.
namespace AudioBackend {

// A whole audio file from a device (a buffer holding a WAV file).
class MediaPlayer
{
public:
    virtual ~MediaPlayer() = default;
    virtual void setSource(QIODevice* file) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
};

class Backend
{
public:
    virtual ~Backend() = default;
    // The system's default output for 16 kHz, 16-bit, mono PCM.
    virtual std::unique_ptr<PcmSink> defaultPcmSink() = 0;
    // A player of the calling thread; stopped is called whenever it stops
    // (at the end of the file, or stopped).
    virtual std::unique_ptr<MediaPlayer> mediaPlayer(std::function<void()> stopped) = 0;
};

// The module's file name and its one exported function (extern "C"),
// which gives the backend.
inline constexpr char kModuleFile[] = "libtavrik-audio.so";
inline constexpr char kEntryPoint[] = "tavrikAudioBackend";
using EntryPoint = Backend* (*)();

// The backend, its module loaded on the first call (from any thread). Null,
// and said once in the log, when the module cannot be loaded.
Backend* backend();

} // namespace AudioBackend

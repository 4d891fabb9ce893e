/*
 * Implements the hidapi C functions in memory, so that a program linked with it talks to a
 * simulated receiver. hid_write() passes commands to handleCommand(), which changes the shared
 * State and queues answers; hid_read_timeout() hands out the front of that queue. No thread makes
 * the audio: produceAudio() works out from the clock which reports have fallen due whenever a
 * read, a start or stop command or stats() asks. State is guarded by mutex(), and changed() wakes
 * reads that wait. The first call that needs a configuration loads one, unless configure() or
 * configureFromText() has set it before.
 */
#include "tests/fakes/receiver/fakereceiver.h"

#include <hidapi/hidapi.h>
#include <sbc/sbc.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <fstream>
#include <map>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

// hidapi only declares this type, so its body is free to choose, but the name and the global
// namespace are fixed by hidapi's header.
struct hid_device_
{
    bool receiver = true;
    bool nonblocking = false;
    long plugging = 0;     // the receiver's plugging this handle was opened on
    std::wstring error;    // hid_error(dev) after a failed read or write
    std::atomic<int> reads{0};   // reads of this handle in progress
};

namespace fakereceiver {
namespace {

using Clock = std::chrono::steady_clock;
using Report = std::vector<unsigned char>;

constexpr unsigned short kVendorId = 0x5A51;
constexpr unsigned short kProductId = 0x5654;
constexpr int kReportSize = 64;
// 120 samples at 16 kHz last 120 / 16000 s = 7.5 ms, which is kFramePeriod; the two constants must
// change together.
constexpr int kSamplesPerFrame = 120;
constexpr auto kFramePeriod = std::chrono::microseconds(7500);
const char kReceiverPath0[] = "/dev/hidraw-tavrik-receiver0";
const char kReceiverPath1[] = "/dev/hidraw-tavrik-receiver1";
const char kBluetoothPath[] = "/dev/hidraw-tavrik-bluetooth";
// What hidapi's hidraw backend reports for a device that went away.
const wchar_t kDisconnected[] = L"hid_read_timeout: unexpected poll error (device disconnected)";
const wchar_t kWriteFailed[] = L"Error writing to device: No such device";

enum class AudioFault { None, Truncated, WrongLength, BadSync, BadCrc, BadHeader };

// The settings of one configuration. The defaults hold for each key the text leaves out. Some
// fields also change while running: commands set dpi and wheel, and pulling out or plugging in the
// receiver sets present.
struct Config
{
    std::string model = "WyK518";
    int fwMajor = 1;
    int fwMinor = 2;
    unsigned char serial[6] = {0xa1, 0xb2, 0xc3, 0xd4, 0xe5, 0xf6};
    int link = 4;
    int battery = 80;
    int dpi = 1600;
    int wheel = 1;
    std::string audio = "speech";
    // Audio reports in one recording; 0 means no limit.
    long frames = 0;
    // Most reports that may wait in the queue; what arrives beyond that is dropped.
    size_t buffer = 64;
    bool present = true;
    bool openDenied = false;
    std::string bluetooth;
    std::string bluetoothProduct = "Tavrik Mouse";
    bool bluetoothEntry = false;
    std::string bluetoothAddress;
    unsigned short bluetoothVid = 0x1234;
    unsigned short bluetoothPid = 0x0001;
    int enumerateDelay = 0;   // milliseconds an enumeration takes
    long unplugAfter = 0;     // audio reports of a recording before the receiver is pulled out
    AudioFault audioFault = AudioFault::None;
    long faultEvery = 2;
    // Audio reports made per frame period: 3 sends three times as many as real time needs.
    long flood = 1;
    // Noise reports that follow each audio report.
    long garbage = 0;
    std::string events;       // file that receives a line per open, close, recording start and stop
};

struct State
{
    bool configured = false;
    Config config;
    Stats stats;
    // The reports waiting for the newest open receiver handle. As with
    // hidraw, a handle gets only what arrives after it was opened; older
    // handles still open (being let go) get nothing more.
    std::deque<Report> queue;
    // The newest open receiver handle, only compared and not owned. hid_close() clears it, and an
    // older handle does not take its place.
    const hid_device* current = nullptr;
    std::vector<int16_t> wav;  // audio file samples, empty for generated audio
    sbc_t encoder;
    bool encoderReady = false;
    Clock::time_point recordStart;
    long framesDue = 0;      // frames produced in this recording
    long sampleCursor = 0;   // position in the audio source
    std::wstring openError;  // hid_error(NULL) after a failed open
    long plugging = 0;       // counts the unplugs: older handles are dead
    unsigned long noise = 12345;   // state of the garbage generator
};

std::mutex& mutex()
{
    // Built on first use, so it is ready however early the first call comes. It is not recursive:
    // code that already holds it must call unplugLocked(), not unplug().
    static std::mutex m;
    return m;
}

// Signalled, with mutex() held, whenever a waiting read may find something
// new: a report queued, the receiver pulled out or plugged in, a new
// configuration.
std::condition_variable& changed()
{
    static std::condition_variable c;
    return c;
}

State& state()
{
    static State s;
    return s;
}

std::string trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return std::string();
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// The whole string must be a number: "80" gives 80, while "80%" and an empty string give the
// fallback.
long number(const std::string& s, int base, long fallback)
{
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, base);
    return (end && *end == '\0' && !s.empty()) ? v : fallback;
}

// A 16-bit PCM WAV file as mono samples (first channel). Other rates are
// taken sample by sample at 16 kHz; the file is a test signal, not music.
std::vector<int16_t> loadWav(const std::string& path)
{
    // Stays empty on failure. sourceSample() then uses the generated signal, so a bad audio file
    // gives speech-like sound, not silence.
    std::vector<int16_t> out;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "fakereceiver: cannot open audio file %s\n", path.c_str());
        return out;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        std::fprintf(stderr, "fakereceiver: %s is not a WAV file\n", path.c_str());
        return out;
    }
    auto u16 = [&](size_t o) { return unsigned(uint8_t(bytes[o])) | unsigned(uint8_t(bytes[o + 1])) << 8; };
    auto u32 = [&](size_t o) { return u16(o) | u16(o + 2) << 16; };
    unsigned channels = 1, bits = 16;
    size_t pos = 12;
    // Walks the RIFF chunks, each a 4-byte name, a 4-byte size and a body. The format chunk has to
    // come before the data chunk, which is read with the channels and bits found so far.
    while (pos + 8 <= bytes.size()) {
        const size_t size = u32(pos + 4);
        const size_t body = pos + 8;
        if (std::memcmp(&bytes[pos], "fmt ", 4) == 0 && body + 16 <= bytes.size()) {
            // At least one channel, as the data loop below steps by 2 * channels and would not
            // advance with zero.
            channels = std::max(1u, u16(body + 2));
            bits = u16(body + 14);
        } else if (std::memcmp(&bytes[pos], "data", 4) == 0) {
            if (bits != 16) {
                std::fprintf(stderr, "fakereceiver: %s is not 16-bit PCM\n", path.c_str());
                return out;
            }
            // A data chunk may claim more bytes than the file holds, so the end is cut to the
            // file. Stereo steps 4 bytes and takes the first 2.
            const size_t end = std::min(bytes.size(), body + size);
            for (size_t o = body; o + 2 * channels <= end; o += 2 * channels)
                out.push_back(int16_t(u16(o)));
            return out;
        }
        // Chunks are padded to an even length: one of 5 bytes at position 12 has its body at 20
        // and the next chunk at 26.
        pos = body + size + (size & 1);
    }
    return out;
}

// Puts counters, queue, audio source and encoder back to the start for the configuration now in
// s.config. The current handle and the unplug count stay, so open handles outlive a new
// configuration.
void resetLocked(State& s)
{
    s.stats = Stats();
    s.queue.clear();
    s.framesDue = 0;
    s.sampleCursor = 0;
    s.wav.clear();
    if (s.config.audio != "speech" && s.config.audio != "silence")
        s.wav = loadWav(s.config.audio);
    // An encoder in use must be finished before it is set up again, or its memory would leak. The
    // byte order is set after the init, which resets it.
    if (s.encoderReady)
        sbc_finish(&s.encoder);
    sbc_init_msbc(&s.encoder, 0);
    s.encoder.endian = SBC_LE;
    s.encoderReady = true;
    s.configured = true;
}

void applyText(State& s, const std::string& text)
{
    // The text is a complete configuration, not a change to the last one: keys set earlier fall
    // back to their defaults. When a key is repeated, the later line wins.
    s.config = Config();
    s.openError.clear();
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // A '#' at the start or after a blank begins a comment.
        for (size_t i = 0; i < line.size(); ++i) {
            // A '#' inside a word belongs to the value: "audio=/tmp/a#1.wav # test" keeps
            // "/tmp/a#1.wav".
            if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
                line.erase(i);
                break;
            }
        }
        line = trim(line);
        if (line.empty())
            continue;
        // Only the first '=' splits the line, so a value may contain more of them. A line without
        // one is skipped silently.
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = trim(line.substr(0, eq));
        const std::string value = trim(line.substr(eq + 1));
        Config& c = s.config;
        if (key == "model") {
            c.model = value;
        } else if (key == "firmware") {
            // "1.2" gives 1 and 2; "3" has no dot and gives 3 and 0.
            const auto dot = value.find('.');
            c.fwMajor = int(number(value.substr(0, dot), 10, 1));
            c.fwMinor = dot == std::string::npos ? 0 : int(number(value.substr(dot + 1), 10, 0));
        } else if (key == "serial" && value.size() == 12) {
            // Two hex digits make one byte, so "a1b2c3d4e5f6" starts with 0xa1, and a pair that is
            // not hex becomes 0. A serial of another length does not enter this branch and is
            // reported as an unknown key.
            for (int i = 0; i < 6; ++i)
                c.serial[i] = (unsigned char)number(value.substr(2 * i, 2), 16, 0);
        } else if (key == "link") {
            c.link = int(number(value, 10, c.link));
        } else if (key == "battery") {
            c.battery = int(number(value, 10, c.battery));
        } else if (key == "dpi") {
            c.dpi = int(number(value, 10, c.dpi));
        } else if (key == "wheel") {
            c.wheel = int(number(value, 10, c.wheel));
        } else if (key == "audio") {
            c.audio = value;
        } else if (key == "frames") {
            c.frames = number(value, 10, 0);
        } else if (key == "buffer") {
            // At least one place, as otherwise no answer could ever be queued.
            c.buffer = size_t(std::max(1L, number(value, 10, 64)));
        } else if (key == "present") {
            c.present = value != "0";
        } else if (key == "open") {
            c.openDenied = value == "denied";
        } else if (key == "bluetooth") {
            c.bluetooth = value;
            // An empty name removes the Bluetooth entry, while the address and product keys below
            // turn it on whatever their value, so the order of these lines matters.
            c.bluetoothEntry = !value.empty();
        } else if (key == "bluetooth_address") {
            c.bluetoothAddress = value;
            c.bluetoothEntry = true;
        } else if (key == "bluetooth_product") {
            c.bluetoothProduct = value;
            c.bluetoothEntry = true;
        } else if (key == "bluetooth_vid") {
            c.bluetoothVid = (unsigned short)number(value, 16, c.bluetoothVid);
        } else if (key == "bluetooth_pid") {
            c.bluetoothPid = (unsigned short)number(value, 16, c.bluetoothPid);
        } else if (key == "enumerate_delay") {
            c.enumerateDelay = int(number(value, 10, 0));
        } else if (key == "unplug_after") {
            c.unplugAfter = std::max(0L, number(value, 10, 0));
        } else if (key == "audio_fault") {
            const std::map<std::string, AudioFault> faults = {
                {"", AudioFault::None},           {"truncated", AudioFault::Truncated},
                {"wrong_length", AudioFault::WrongLength}, {"bad_sync", AudioFault::BadSync},
                {"bad_crc", AudioFault::BadCrc},  {"bad_header", AudioFault::BadHeader}};
            const auto f = faults.find(value);
            if (f != faults.end())
                c.audioFault = f->second;
            else
                std::fprintf(stderr, "fakereceiver: unknown audio fault %s\n", value.c_str());
        } else if (key == "fault_every") {
            // At least 1, because damage() divides by it; flood below has the same limit for
            // nextAudioDue().
            c.faultEvery = std::max(1L, number(value, 10, 2));
        } else if (key == "flood") {
            c.flood = std::max(1L, number(value, 10, 1));
        } else if (key == "garbage") {
            c.garbage = std::max(0L, number(value, 10, 0));
        } else if (key == "events") {
            c.events = value;
        } else {
            std::fprintf(stderr, "fakereceiver: unknown key %s\n", key.c_str());
        }
    }
    // Comes last because it loads the audio file that the finished configuration names.
    resetLocked(s);
}

// An empty path means the defaults and counts as success. An unreadable file also leaves the
// defaults in place, and only the return value tells the difference.
bool loadFile(State& s, const std::string& path)
{
    if (path.empty()) {
        applyText(s, std::string());
        return true;
    }
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "fakereceiver: cannot read configuration %s\n", path.c_str());
        applyText(s, std::string());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    applyText(s, text.str());
    return true;
}

// hidapi calls in progress, to notice calls from several threads at once
// beyond what hidapi allows: one read of a handle may run on a thread of its
// own beside the other calls, which must not overlap each other; a handle is
// never closed while it is read.
std::atomic<int> g_callsInFlight{0};
std::atomic<long> g_overlappingCalls{0};
// Receiver handles open: kept across configurations.
std::atomic<long> g_handlesOpen{0};

// Has to be created before mutex() is taken: the lock makes calls wait for each other, and an
// overlap would go unnoticed. fetch_add returns the earlier count, so a second call that starts
// during a first adds one.
struct CallGuard
{
    CallGuard()
    {
        if (g_callsInFlight.fetch_add(1) > 0)
            ++g_overlappingCalls;
    }
    ~CallGuard() { --g_callsInFlight; }
};

// Counts per handle, so reads of two different handles at once are no overlap. It accepts a null
// handle because hid_read_timeout() creates it before checking the pointer.
struct ReadGuard
{
    explicit ReadGuard(hid_device* dev) : m_dev(dev)
    {
        if (m_dev && m_dev->reads.fetch_add(1) > 0)
            ++g_overlappingCalls;
    }
    ~ReadGuard()
    {
        if (m_dev)
            --m_dev->reads;
    }
    hid_device* m_dev;
};

// One line for the events file of the configuration, when there is one.
void logEvent(const State& s, const std::string& line)
{
    // The file is opened and closed for each line, so a line can be read from it as soon as the
    // event is over.
    if (s.config.events.empty())
        return;
    if (FILE* f = std::fopen(s.config.events.c_str(), "a")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

using EncodedFrame = std::array<unsigned char, 57>;
const std::vector<EncodedFrame>& speechLoop();

// The state, set up if need be; the caller holds mutex(). The environment variable counts only
// while nothing is configured, so an earlier configure() takes precedence over it.
State& configuredState()
{
    State& s = state();
    if (!s.configured) {
        const char* path = std::getenv("TAVRIK_FAKE_RECEIVER");
        loadFile(s, path ? path : "");
        // The generated speech is made now, with the first call of the
        // program, not in the middle of a recording it measures.
        if (s.config.audio == "speech")
            speechLoop();
    }
    return s;
}

// Response frame A5 5A <length> 54 <id> <payload>, padded to a full report.
void queueResponse(State& s, unsigned char lengthByte, unsigned char id, const Report& payload)
{
    // The caller picks the length byte, which is not checked against the payload. A battery of 80
    // with length 5 and id 0F gives A5 5A 05 54 0F 50, then zeros up to 64 bytes.
    Report r = {0xA5, 0x5A, lengthByte, 0x54, id};
    r.insert(r.end(), payload.begin(), payload.end());
    r.resize(std::max<size_t>(r.size(), kReportSize), 0);
    // An answer that finds the queue full is dropped and not counted.
    if (s.queue.size() < s.config.buffer) {
        s.queue.push_back(std::move(r));
        ++s.stats.responses;
    }
}

void queueInformation(State& s)
{
    const Config& c = s.config;
    // The payload starts at byte 5 of the frame, so the serial fills bytes 5 to 10 and bytes 11 to
    // 17 stay zero.
    Report info(14, 0);
    std::copy(c.serial, c.serial + 6, info.begin());
    info[13] = (unsigned char)c.link;  // byte 18 of the frame
    queueResponse(s, 20, 0x06, info);

    Report model(c.model.begin(), c.model.end());
    model.push_back((unsigned char)c.fwMajor);
    model.push_back((unsigned char)c.fwMinor);
    model.push_back(0xFF);
    // For the model "WyK518" the payload is 6 letters and 3 more bytes, which gives a length byte
    // of 12.
    queueResponse(s, (unsigned char)(model.size() + 3), 0x0B, model);

    // The oldest firmware reports its battery as a voltage in the
    // information answer.
    if (c.model == "JovZE08" && c.fwMajor == 1 && c.fwMinor == 0) {
        // A battery of 80 becomes 400, or 0x0190, sent low byte first as 90 01. The id is that of
        // the information answer; the length byte, 9 instead of 20, tells them apart.
        const int v = 320 + c.battery;
        queueResponse(s, 9, 0x06, {(unsigned char)(v & 0xFF), (unsigned char)(v >> 8)});
    }
}

int16_t sourceSample(State& s)
{
    const long n = s.sampleCursor++;
    if (s.config.audio == "silence")
        return 0;
    // A file shorter than the recording starts again from its first sample.
    if (!s.wav.empty())
        return s.wav[size_t(n) % s.wav.size()];
    return speechLikeSample(n);
}

// The generated signal's first three seconds (400 frames), encoded once and
// then repeated: a frame costs a copy, so that the receiver's own work stays
// small beside that of the program it feeds (benchmarks measure the
// program's time).
constexpr size_t kSpeechLoopFrames = 400;

const std::vector<EncodedFrame>& speechLoop()
{
    static const std::vector<EncodedFrame> loop = [] {
        std::vector<EncodedFrame> frames(kSpeechLoopFrames);
        sbc_t encoder;
        sbc_init_msbc(&encoder, 0);
        encoder.endian = SBC_LE;
        // Twice round, keeping the second: the encoder's history at the
        // start of the loop is then that of its end, as when it repeats.
        for (size_t pass = 0; pass < 2; ++pass) {
            for (size_t f = 0; f < kSpeechLoopFrames; ++f) {
                int16_t pcm[kSamplesPerFrame];
                for (int i = 0; i < kSamplesPerFrame; ++i)
                    pcm[i] = speechLikeSample(long(f * kSamplesPerFrame + i));
                ssize_t written = 0;
                sbc_encode(&encoder, pcm, sizeof pcm, frames[f].data(), frames[f].size(), &written);
            }
        }
        sbc_finish(&encoder);
        return frames;
    }();
    return loop;
}

// The next frame of the audio source, mSBC-encoded into out (57 bytes).
void encodeNextFrame(State& s, unsigned char* out)
{
    if (s.config.audio == "speech") {
        // The cursor counts samples: 48120 / 120 is frame 401, which wraps to frame 1 of the loop.
        // Starting a recording does not reset the cursor, so the next one goes on where the last
        // ended.
        const EncodedFrame& f = speechLoop()[size_t(s.sampleCursor / kSamplesPerFrame) % kSpeechLoopFrames];
        s.sampleCursor += kSamplesPerFrame;
        std::copy(f.begin(), f.end(), out);
        return;
    }
    int16_t pcm[kSamplesPerFrame];
    for (int16_t& v : pcm)
        v = sourceSample(s);
    ssize_t written = 0;
    sbc_encode(&s.encoder, pcm, sizeof pcm, out, 57, &written);
}

// Pulls the receiver out; the caller holds mutex(). Raising the count makes open receiver handles
// dead for good: plugging in again does not revive them, and the program has to open a new one.
// Reports still queued are lost.
void unplugLocked(State& s)
{
    s.config.present = false;
    s.stats.recording = false;
    s.queue.clear();
    ++s.plugging;
    ++s.stats.unplugs;
}

unsigned long nextNoise(State& s)
{
    // A linear congruential generator whose overflow is intended. The low 8 bits are dropped
    // because they repeat soonest. The start value is fixed, so each run of the program gets the
    // same noise.
    s.noise = s.noise * 1103515245UL + 12345UL;
    return (s.noise >> 8) & 0xFFFFFF;
}

// Damages every faultEvery-th audio report as audio_fault says.
void damage(State& s, Report& r)
{
    const Config& c = s.config;
    // framesDue is still the number of reports before this one, hence the + 1: with faultEvery 2
    // the second, fourth and sixth reports are damaged.
    if (c.audioFault == AudioFault::None || (s.framesDue + 1) % c.faultEvery != 0)
        return;
    ++s.stats.damaged;
    switch (c.audioFault) {
    case AudioFault::None:
        break;
    case AudioFault::Truncated:
        r.resize(23);
        break;
    case AudioFault::WrongLength: {
        static const size_t lengths[] = {2, 5, 17, 40, 59, 60};
        // Goes through the lengths in turn: with faultEvery 2, framesDue is 1, 3, 5 and the
        // lengths are 2, 5, 17.
        r.resize(lengths[(s.framesDue / c.faultEvery) % 6]);
        break;
    }
    case AudioFault::BadSync:
        // The mSBC frame starts at byte 3 with its sync byte 0xAD.
        r[3] = 0x00;
        break;
    case AudioFault::BadCrc:
        // Byte 6 is the fourth of the mSBC frame, its checksum. XOR with a value other than zero
        // is sure to change it.
        r[6] ^= 0x5A;
        break;
    case AudioFault::BadHeader:
        r[2] = 0x00;
        break;
    }
}

// A report whose id is neither audio (9D) nor response (A5), with noise.
Report garbageReport(State& s)
{
    // The length is 1 to 64, so a report is not empty and r[0] below exists.
    Report r(1 + nextNoise(s) % kReportSize, 0);
    for (unsigned char& b : r)
        b = (unsigned char)nextNoise(s);
    // Flipping the lowest bit turns 9D into 9C and A5 into A4, so neither id can remain.
    if (r[0] == 0x9D || r[0] == 0xA5)
        r[0] ^= 0x01;
    return r;
}

void queueReport(State& s, Report r, bool audio)
{
    // A full queue drops the new report and keeps the old ones. Only lost audio is counted.
    if (s.queue.size() < s.config.buffer)
        s.queue.push_back(std::move(r));
    else if (audio)
        ++s.stats.audioLost;
}

// Produces the audio reports that fell due since the recording started.
void produceAudio(State& s)
{
    if (!s.stats.recording)
        return;
    // The first report is due at once, hence the + 1: after 20 ms two whole periods have passed
    // and 3 reports are due, or 6 with a flood of 2. A reader that comes late finds them all made
    // in one go, as far as the buffer holds them.
    long due = (long((Clock::now() - s.recordStart) / kFramePeriod) + 1) * s.config.flood;
    if (s.config.frames > 0)
        due = std::min(due, s.config.frames);
    // The second byte of the H2 header that hands-free audio puts before mSBC frames, with a
    // sequence number from 0 to 3; report 5 gets 0x38.
    static const unsigned char h2[4] = {0x08, 0x38, 0xC8, 0xF8};
    while (s.framesDue < due) {
        // With unplug_after 3, three reports are made and the fourth pulls the receiver out, which
        // also discards those of the three still unread. Clearing the setting lets a later
        // recording run on.
        if (s.config.unplugAfter > 0 && s.framesDue >= s.config.unplugAfter) {
            s.config.unplugAfter = 0;   // once
            unplugLocked(s);
            return;
        }
        // 3 header bytes and a 57-byte frame fill 60 of the 64 bytes; the last 4 stay zero.
        Report r(kReportSize, 0);
        r[0] = 0x9D;
        r[1] = 0x01;
        r[2] = h2[s.framesDue % 4];
        encodeNextFrame(s, &r[3]);
        damage(s, r);
        ++s.framesDue;
        ++s.stats.audioReports;
        queueReport(s, std::move(r), true);
        for (long i = 0; i < s.config.garbage; ++i) {
            ++s.stats.garbage;
            queueReport(s, garbageReport(s), false);
        }
    }
}

// When the next audio report falls due; never while not recording or when
// the recording has all its frames.
Clock::time_point nextAudioDue(const State& s)
{
    if (!s.stats.recording || (s.config.frames > 0 && s.framesDue >= s.config.frames))
        return Clock::time_point::max();
    // The counterpart of the sum in produceAudio(): with a flood of 1 and 3 reports made, the next
    // is due 22.5 ms after the start, just when that sum reaches 4. A read that wakes then finds
    // its report.
    return s.recordStart + kFramePeriod * (s.framesDue / s.config.flood);
}

// A handle opened before the receiver was last pulled out.
bool isDead(const State& s, const hid_device* dev)
{
    // Only receiver handles can die; a Bluetooth handle is unaffected by unplugging.
    return dev->receiver && dev->plugging != s.plugging;
}

// A negative entry in the prefix matches any byte. Data longer than the prefix matches too, so a
// caller that needs an exact length tests it itself.
bool matches(const unsigned char* data, size_t length, std::initializer_list<int> prefix)
{
    if (length < prefix.size())
        return false;
    size_t i = 0;
    for (int b : prefix) {
        if (b >= 0 && data[i] != b)
            return false;
        ++i;
    }
    return true;
}

void handleCommand(State& s, const unsigned char* data, size_t length)
{
    // The data starts with the report number, 0, as hid_write() expects for a device without
    // numbered reports; the command bytes follow it.
    ++s.stats.writes;
    Config& c = s.config;
    if (matches(data, length, {0x00, 0xA5, 0x5A, 0x07, 0x52, 0x03, 0x01, 0xFF})) {
        // If a recording is already running, its due reports are made before the counter and the
        // start time are replaced; otherwise they would be missing from the counts.
        produceAudio(s);
        s.stats.recording = true;
        s.recordStart = Clock::now();
        s.framesDue = 0;
        // A fresh encoder, so that the sound of the last recording does not carry over into the
        // first frame of this one.
        sbc_finish(&s.encoder);
        sbc_init_msbc(&s.encoder, 0);
        s.encoder.endian = SBC_LE;
        logEvent(s, "record start");
    } else if (matches(data, length, {0x00, 0xA5, 0x5A, 0x07, 0x52, 0x03, 0x00, 0xFF})) {
        // Must run while the recording flag is still set, as it makes nothing afterwards. The
        // counts logged below then include the reports due up to the stop.
        produceAudio(s);
        s.stats.recording = false;
        logEvent(s, "record stop audio=" + std::to_string(s.stats.audioReports) + " lost="
                        + std::to_string(s.stats.audioLost) + " queued=" + std::to_string(s.queue.size()));
    } else if (matches(data, length, {0x00, 0xA5, 0x5A, 0x06, 0x52, 0x01, 0xFF, 0x00})) {
        queueInformation(s);
    } else if (matches(data, length, {0x00, 0x9D, 0xA5, 0x5A, 0x05, 0x0A, 0x00, 0xFF})) {
        queueResponse(s, 5, 0x0F, {(unsigned char)c.battery});
    } else if (length == 9 && matches(data, length, {0x00, 0xA5, 0x5A, 0x08, 0x52, 0x04, -1, -1, 0xFF})) {
        // Low byte first: 1600 is 0x0640 and arrives as 40 06. The answer repeats both bytes.
        c.dpi = data[6] | data[7] << 8;
        queueResponse(s, 7, 0x04, {data[6], data[7]});
    } else if (length == 12
               && matches(data, length, {0x00, 0xA5, 0x5A, 0x07, 0x52, 0x02, -1, 0x00, 0x00, 0x00, 0xFF, 0x00})) {
        c.wheel = data[6];
        queueResponse(s, 6, 0x02, {data[6]});
    } else {
        ++s.stats.unknownWrites;
    }
}

// Makes one enumeration entry. All its memory comes from the malloc family because
// hid_free_enumeration() releases it with free(). The zeroed next pointer ends the list until
// another entry is linked.
hid_device_info* newInfo(const char* path, unsigned short vid, unsigned short pid, const wchar_t* manufacturer,
                         const wchar_t* product, int interface, hid_bus_type bus)
{
    auto* d = static_cast<hid_device_info*>(std::calloc(1, sizeof(hid_device_info)));
    d->path = strdup(path);
    d->vendor_id = vid;
    d->product_id = pid;
    d->serial_number = wcsdup(L"");
    d->manufacturer_string = wcsdup(manufacturer);
    d->product_string = wcsdup(product);
    d->interface_number = interface;
    d->bus_type = bus;
    return d;
}

std::wstring wide(const std::string& s)
{
    // Widens byte by byte, which keeps ASCII text as it is.
    return std::wstring(s.begin(), s.end());
}

void copyWide(wchar_t* out, size_t max, const wchar_t* text)
{
    if (!out || max == 0)
        return;
    // wcsncpy writes no terminator when the text is too long, so the last place is set by hand:
    // room for 4 turns "Tavrik" into "Tav".
    std::wcsncpy(out, text, max - 1);
    out[max - 1] = L'\0';
}

} // namespace

bool configure(const std::string& path)
{
    std::lock_guard<std::mutex> lock(mutex());
    g_overlappingCalls = 0;
    const bool ok = loadFile(state(), path);
    changed().notify_all();
    return ok;
}

void configureFromText(const std::string& text)
{
    std::lock_guard<std::mutex> lock(mutex());
    applyText(state(), text);
    g_overlappingCalls = 0;
    changed().notify_all();
}

void unplug()
{
    std::lock_guard<std::mutex> lock(mutex());
    unplugLocked(configuredState());
    changed().notify_all();
}

void plug()
{
    std::lock_guard<std::mutex> lock(mutex());
    State& s = configuredState();
    // The unplug count is left alone, so handles from before an unplug stay dead and only those
    // opened since then work.
    s.config.present = true;
    s.stats.recording = false;
    s.queue.clear();
    s.framesDue = 0;
    changed().notify_all();
}

Stats stats()
{
    std::lock_guard<std::mutex> lock(mutex());
    State& s = configuredState();
    // Catches up with the clock first, so the figures include audio that is due but that nobody
    // has read.
    produceAudio(s);
    changed().notify_all();
    Stats out = s.stats;
    out.overlappingCalls = g_overlappingCalls;
    out.handlesOpen = g_handlesOpen;
    out.queued = long(s.queue.size());
    out.dpi = s.config.dpi;
    out.wheel = s.config.wheel;
    return out;
}

} // namespace fakereceiver

using namespace fakereceiver;

extern "C" {

int HID_API_EXPORT HID_API_CALL hid_init(void)
{
    // Nothing to prepare: the state is set up by the first call that needs it.
    return 0;
}

int HID_API_EXPORT HID_API_CALL hid_exit(void)
{
    return 0;
}

struct hid_device_info HID_API_EXPORT* HID_API_CALL hid_enumerate(unsigned short vendor_id, unsigned short product_id)
{
    CallGuard call;
    int delay = 0;
    {
        std::lock_guard<std::mutex> lock(mutex());
        // The delay is read under the lock but slept without it, so reads and writes can go on
        // meanwhile. The call guard stays, and another guarded call in that time counts as an
        // overlap.
        delay = configuredState().config.enumerateDelay;
    }
    if (delay > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    std::lock_guard<std::mutex> lock(mutex());
    // Looked up again after the sleep, as the receiver may have been pulled out meanwhile.
    const Config& c = configuredState().config;
    std::vector<hid_device_info*> all;
    if (c.present) {
        // The receiver's second interface comes first: the transport must
        // pick interface 0.
        all.push_back(newInfo(kReceiverPath1, kVendorId, kProductId, L"Tavrik", L"Tavrik Receiver", 1, HID_API_BUS_USB));
        all.push_back(newInfo(kReceiverPath0, kVendorId, kProductId, L"Tavrik", L"Tavrik Receiver", 0, HID_API_BUS_USB));
    }
    if (c.bluetoothEntry) {
        all.push_back(newInfo(kBluetoothPath, c.bluetoothVid, c.bluetoothPid, wide(c.bluetooth).c_str(),
                              wide(c.bluetoothProduct).c_str(), 0, HID_API_BUS_BLUETOOTH));
        // hidraw reports a Bluetooth device's address as its serial.
        std::free(all.back()->serial_number);
        all.back()->serial_number = wcsdup(wide(c.bluetoothAddress).c_str());
    }
    hid_device_info* head = nullptr;
    hid_device_info** tail = &head;
    for (hid_device_info* d : all) {
        // As in hidapi, an id of 0 matches any device. Appending at the tail keeps the order, and
        // without a match the result is null.
        if ((vendor_id == 0 || vendor_id == d->vendor_id) && (product_id == 0 || product_id == d->product_id)) {
            *tail = d;
            tail = &d->next;
        } else {
            // The entry is not linked yet, so this frees it alone.
            hid_free_enumeration(d);
        }
    }
    return head;
}

void HID_API_EXPORT HID_API_CALL hid_free_enumeration(struct hid_device_info* devs)
{
    while (devs) {
        // Read before the entry that holds it is freed.
        hid_device_info* next = devs->next;
        std::free(devs->path);
        std::free(devs->serial_number);
        std::free(devs->manufacturer_string);
        std::free(devs->product_string);
        std::free(devs);
        devs = next;
    }
}

HID_API_EXPORT hid_device* HID_API_CALL hid_open_path(const char* path)
{
    CallGuard call;
    std::lock_guard<std::mutex> lock(mutex());
    State& s = configuredState();
    if (!path)
        return nullptr;
    // Both interface paths open the same simulated receiver, though the enumeration lists them
    // separately.
    const bool receiver = std::strcmp(path, kReceiverPath0) == 0 || std::strcmp(path, kReceiverPath1) == 0;
    const bool bluetooth = std::strcmp(path, kBluetoothPath) == 0 && s.config.bluetoothEntry;
    if ((receiver && !s.config.present) || (!receiver && !bluetooth))
        return nullptr;
    if (receiver && s.config.openDenied) {
        s.openError = L"Failed to open a device with path '/dev/hidraw-tavrik-receiver0': Permission denied";
        return nullptr;
    }
    ++s.stats.opens;
    auto* dev = new hid_device_;
    dev->receiver = receiver;
    // Remembers the unplug count of this moment; isDead() compares it later.
    dev->plugging = s.plugging;
    if (receiver) {
        ++g_handlesOpen;
        s.current = dev;
        s.queue.clear();
        logEvent(s, "open");
    }
    return dev;
}

HID_API_EXPORT hid_device* HID_API_CALL hid_open(unsigned short vendor_id, unsigned short product_id,
                                                 const wchar_t* serial_number)
{
    // The serial number is ignored. No call guard here: hid_open_path() has its own, and a second
    // one would count this single call as an overlap.
    if (vendor_id == kVendorId && product_id == kProductId)
        return hid_open_path(kReceiverPath0);
    return nullptr;
}

int HID_API_EXPORT HID_API_CALL hid_write(hid_device* dev, const unsigned char* data, size_t length)
{
    CallGuard call;
    if (!dev || !data)
        return -1;
    std::lock_guard<std::mutex> lock(mutex());
    State& s = configuredState();
    if (isDead(s, dev)) {
        dev->error = kWriteFailed;
        return -1;
    }
    if (!dev->receiver || !s.config.present)
        return -1;
    // An unknown command also returns the full length, as the device accepts the bytes; it shows
    // only in the statistics.
    handleCommand(s, data, length);
    changed().notify_all();
    return int(length);
}

int HID_API_EXPORT HID_API_CALL hid_read_timeout(hid_device* dev, unsigned char* data, size_t length, int milliseconds)
{
    ReadGuard call(dev);
    if (!dev || !data)
        return -1;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(0, milliseconds));
    std::unique_lock<std::mutex> lock(mutex());
    // Waiting gives up the lock, so each round looks at everything afresh: the handle may have
    // died, the configuration changed, or the wake-up come for no reason.
    for (;;) {
        State& s = configuredState();
        if (isDead(s, dev)) {
            ++s.stats.failedReads;
            dev->error = kDisconnected;
            return -1;
        }
        if (!s.config.present && dev->receiver) {
            dev->error = kDisconnected;
            return -1;
        }
        // An older receiver handle or a Bluetooth handle gets no data and simply runs into its
        // timeout.
        if (dev->receiver && dev == s.current) {
            produceAudio(s);
            if (!s.queue.empty()) {
                const Report& r = s.queue.front();
                // A report longer than the caller's buffer is cut, and the rest is lost because
                // the report leaves the queue.
                const size_t n = std::min(length, r.size());
                std::memcpy(data, r.data(), n);
                s.queue.pop_front();
                ++s.stats.reportsRead;
                return int(n);
            }
        }
        if (milliseconds == 0)
            return 0;
        // Like a read of the hidraw node, the wait ends when a report
        // arrives (an answer, the next audio frame) or the receiver goes,
        // not before: nothing polls.
        Clock::time_point wake = dev == s.current ? nextAudioDue(s) : Clock::time_point::max();
        // A negative timeout skips this and waits without a deadline.
        if (milliseconds > 0) {
            if (Clock::now() >= deadline)
                return 0;
            wake = std::min(wake, deadline);
        }
        // Without a known wake time a plain wait is used, since the largest time point can
        // overflow when the library converts it between clocks.
        if (wake == Clock::time_point::max())
            changed().wait(lock);
        else
            changed().wait_until(lock, wake);
    }
}

int HID_API_EXPORT HID_API_CALL hid_read(hid_device* dev, unsigned char* data, size_t length)
{
    // A null handle is passed on and refused there with -1.
    return hid_read_timeout(dev, data, length, dev && dev->nonblocking ? 0 : -1);
}

int HID_API_EXPORT HID_API_CALL hid_set_nonblocking(hid_device* dev, int nonblock)
{
    CallGuard call;
    if (!dev)
        return -1;
    dev->nonblocking = nonblock != 0;
    return 0;
}

void HID_API_EXPORT HID_API_CALL hid_close(hid_device* dev)
{
    CallGuard call;
    if (!dev)
        return;
    // Checked before the lock is taken: a waiting read has released the mutex, so the lock alone
    // would not show that it is still in progress.
    if (dev->reads.load() > 0)
        ++g_overlappingCalls;
    {
        std::lock_guard<std::mutex> lock(mutex());
        State& s = configuredState();
        ++s.stats.closes;
        if (s.current == dev)
            s.current = nullptr;
        if (dev->receiver) {
            --g_handlesOpen;
            logEvent(s, "close");
        }
    }
    // Nothing in State points to the handle any more, so it can go after the lock is released.
    delete dev;
}

int HID_API_EXPORT_CALL hid_send_feature_report(hid_device* dev, const unsigned char* data, size_t length)
{
    // Feature and input reports are not simulated; these calls and the indexed string below fail
    // on any handle.
    return -1;
}

int HID_API_EXPORT_CALL hid_get_feature_report(hid_device* dev, unsigned char* data, size_t length)
{
    return -1;
}

int HID_API_EXPORT_CALL hid_get_input_report(hid_device* dev, unsigned char* data, size_t length)
{
    return -1;
}

int HID_API_EXPORT_CALL hid_get_manufacturer_string(hid_device* dev, wchar_t* string, size_t maxlen)
{
    // The text is written even for a null handle; only the result reports the failure.
    copyWide(string, maxlen, L"Tavrik");
    return dev ? 0 : -1;
}

int HID_API_EXPORT_CALL hid_get_product_string(hid_device* dev, wchar_t* string, size_t maxlen)
{
    copyWide(string, maxlen, L"Tavrik Receiver");
    return dev ? 0 : -1;
}

int HID_API_EXPORT_CALL hid_get_serial_number_string(hid_device* dev, wchar_t* string, size_t maxlen)
{
    copyWide(string, maxlen, L"");
    return dev ? 0 : -1;
}

int HID_API_EXPORT_CALL hid_get_indexed_string(hid_device* dev, int string_index, wchar_t* string, size_t maxlen)
{
    return -1;
}

HID_API_EXPORT const wchar_t* HID_API_CALL hid_error(hid_device* dev)
{
    if (!dev) {
        std::lock_guard<std::mutex> lock(mutex());
        const State& s = configuredState();
        // The pointer leads into the shared state and holds until the next configuration or
        // refused open replaces the text.
        return s.openError.empty() ? nullptr : s.openError.c_str();
    }
    // The pointer belongs to the handle and is invalid once it is closed.
    return dev->error.empty() ? L"Success" : dev->error.c_str();
}

} // extern "C"

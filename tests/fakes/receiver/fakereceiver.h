#pragma once
// The virtual receiver: an implementation of the hidapi calls the receiver
// transport makes, emulating the mouse's USB receiver (vendor id 0x5A51,
// product id 0x5654) and optionally a Bluetooth HID entry of the mouse.
//
// It answers the information, battery, DPI and wheel commands with response
// frames and, while recording, queues one 64-byte audio report per 7.5 ms
// (one mSBC frame, encoded with libsbc from a WAV file or a generated
// speech-like signal). Like the kernel's hidraw buffer it holds at most
// `buffer` reports; reports that arrive while it is full are lost and
// counted.
// A read with a time-out (or a blocking one) waits like a read of the hidraw
// node: it returns when a report is there, the receiver goes or the time
// runs out, and does not poll in between. Reports go to the newest open
// handle, from its opening on; a handle opened earlier and still open gets
// nothing more.
//
// Configuration: a small key=value file named by $TAVRIK_FAKE_RECEIVER
// (read at the first hidapi call), or fakereceiver::configure() in tests.
//   model=WyK518          product model text of response 0x0B
//   firmware=1.2          two version bytes, major.minor
//   serial=a1b2c3d4e5f6   12 hexadecimal digits
//   link=4                link model of the long information response
//   battery=80            percentage (also the voltage 320 + battery)
//   dpi=1600              initial resolution
//   wheel=1               initial wheel switch
//   audio=speech          "speech" (speechLikeSample's first three seconds,
//                         encoded once and repeated), "silence" or the path
//                         of a 16-bit PCM WAV file
//   frames=0              mSBC frames per recording, 0 = until stopped
//   buffer=64             reports the receiver buffers before losing them
//   present=1             0: the receiver is not plugged in
//   open=                 "denied": opening its node fails as for a user
//                         without access (hid_error(NULL) says why)
//   bluetooth=            manufacturer text of an extra Bluetooth HID entry
//   bluetooth_product=    its product text (hidraw reports a Bluetooth
//                         device's name here and leaves the manufacturer empty)
//   bluetooth_address=    its serial text (hidraw: the device's address)
//   bluetooth_vid=1234    its vendor id (hexadecimal)
//   bluetooth_pid=0001    its product id (hexadecimal)
//   enumerate_delay=0     milliseconds each enumeration takes
//   unplug_after=0        the receiver is pulled out once, after this many
//                         audio reports of a recording (0: never; see unplug)
//   audio_fault=          damages audio reports: "truncated" (cut to 23
//                         bytes), "wrong_length" (varied lengths of 2 to 60
//                         bytes), "bad_sync" (mSBC sync byte), "bad_crc"
//                         (mSBC header check byte), "bad_header" (H2 byte)
//   fault_every=2         every n-th audio report is damaged
//   flood=1               audio reports per 7.5 ms (n times the real rate)
//   garbage=0             reports with unknown report ids queued after each
//                         audio report
//   events=               a file that receives one line per open ("open"),
//                         close ("close"), recording start ("record start")
//                         and stop ("record stop audio=<reports> lost=<lost>
//                         queued=<waiting>"), for programs watched from
//                         outside (benchmarks)
// A '#' at the start of a line or after a blank begins a comment.

#include <cmath>
#include <cstdint>
#include <string>

namespace fakereceiver {

struct Stats
{
    long opens = 0;
    long closes = 0;
    long writes = 0;          // command reports received
    long unknownWrites = 0;   // reports that are no known command
    long responses = 0;       // response reports queued
    long audioReports = 0;    // audio reports produced (queued or lost)
    long audioLost = 0;       // audio reports lost to a full buffer
    long reportsRead = 0;     // reports taken by hid_read
    long overlappingCalls = 0; // calls that overlap beyond what hidapi allows (one
                               // read per handle beside the other calls)
    long failedReads = 0;     // reads of a handle whose receiver was pulled out
    long damaged = 0;         // audio reports damaged by audio_fault
    long garbage = 0;         // reports with unknown ids produced
    long unplugs = 0;
    long queued = 0;          // reports waiting to be read
    long handlesOpen = 0;     // receiver handles opened and not closed yet
                              // (whatever configuration they were opened under)
    bool recording = false;
    int dpi = 0;              // resolution the mouse holds now
    int wheel = 0;            // wheel switch the mouse holds now
};

// Replaces the configuration with the file's content (defaults for absent
// keys) and resets state and counters. An empty path means defaults only.
bool configure(const std::string& path);
// Same, from the text of a configuration file.
void configureFromText(const std::string& text);
Stats stats();
// The receiver is pulled out now: handles opened before fail every read and
// write as hidapi's hidraw backend reports a disconnected device (-1, and
// hid_error names the poll error), enumeration lists it no more and nothing
// opens it. Counters and configuration are kept.
void unplug();
// Plugged in again: a fresh receiver (not recording, nothing queued) that
// enumerates and opens; handles of before the unplug keep failing.
void plug();

// Speech-like test signal at 16 kHz: a voiced tone with a gliding pitch,
// harmonics shaped by two formants and a syllable-rate envelope.
inline int16_t speechLikeSample(long n)
{
    const double t = double(n) / 16000.0;
    const double pi = 3.14159265358979323846;
    const double f0 = 140.0 + 30.0 * std::sin(2 * pi * 0.7 * t);
    const double phase = 2 * pi * (140.0 * t - 30.0 / (2 * pi * 0.7) * std::cos(2 * pi * 0.7 * t));
    double v = 0;
    for (int h = 1; h <= 20; ++h) {
        const double f = f0 * h;
        if (f > 7000)
            break;
        const double a1 = std::exp(-std::pow((f - 600.0) / 250.0, 2));
        const double a2 = 0.6 * std::exp(-std::pow((f - 1800.0) / 400.0, 2));
        v += (a1 + a2 + 0.05) * std::sin(h * phase) / h;
    }
    const double envelope = 0.35 + 0.65 * std::pow(std::sin(pi * 4.0 * t), 2);
    return int16_t(std::lround(9000.0 * envelope * v));
}

} // namespace fakereceiver

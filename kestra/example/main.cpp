// Recognises a 16 kHz mono 16-bit PCM WAV file with Kestra and prints each
// final text on a line of its own.
//
//   AZURE_SPEECH_KEY=<key> kestra-example [--transcribe] <region> <language> <file.wav>
//
// Status lines and errors go to standard error.
#include "kestra/kestra.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Each byte passes through uint8_t first, because a plain char may be signed and a byte such as
// 0xFF would then spread ones over the higher bits.
uint32_t le32(const char* p)
{
    return uint32_t(uint8_t(p[0])) | uint32_t(uint8_t(p[1])) << 8 | uint32_t(uint8_t(p[2])) << 16
        | uint32_t(uint8_t(p[3])) << 24;
}
uint16_t le16(const char* p) { return uint16_t(uint8_t(p[0]) | uint8_t(p[1]) << 8); }

// The samples of a PCM WAV file of 16000 Hz, 16 bits, one channel.
bool readWav(const std::string& path, std::vector<char>* pcm, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened reads as empty and is reported here as well.
    if (file.size() < 12 || memcmp(file.data(), "RIFF", 4) != 0 || memcmp(file.data() + 8, "WAVE", 4) != 0) {
        *error = "not a WAV file";
        return false;
    }
    bool format = false;
    for (size_t at = 12; at + 8 <= file.size();) {
        const char* chunk = file.data() + at;
        const size_t size = le32(chunk + 4);
        const size_t body = at + 8;
        // Compared by subtraction, which cannot wrap because the loop condition guarantees body <=
        // file.size().
        if (size > file.size() - body) {
            *error = "truncated WAV file";
            return false;
        }
        if (memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            const char* f = file.data() + body;
            // The offsets follow the WAV format chunk: format tag (1 is PCM), channels, sample
            // rate and, at 14, bits per sample.
            if (le16(f) != 1 || le16(f + 2) != 1 || le32(f + 4) != 16000 || le16(f + 14) != 16) {
                *error = "the WAV file must be PCM, 16000 Hz, 16 bits, mono";
                return false;
            }
            format = true;
        } else if (memcmp(chunk, "data", 4) == 0) {
            if (!format) {
                *error = "WAV data before its format";
                return false;
            }
            pcm->assign(file.begin() + long(body), file.begin() + long(body + size));
            return true;
        }
        // RIFF chunks are padded to an even length: a chunk of 5 bytes is followed by one pad byte
        // that its size does not count.
        at = body + size + (size & 1);
    }
    *error = "no audio in the WAV file";
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    bool transcribe = argc > 1 && std::strcmp(argv[1], "--transcribe") == 0;
    // Index of the region argument; language and file follow it, so exactly three arguments must
    // remain from here.
    const int first = transcribe ? 2 : 1;
    const char* key = std::getenv("AZURE_SPEECH_KEY");
    if (argc - first != 3 || !key || !*key) {
        std::cerr << "usage: AZURE_SPEECH_KEY=<key> " << argv[0] << " [--transcribe] <region> <language> <file.wav>\n";
        return 2;
    }
    std::vector<char> pcm;
    std::string error;
    if (!readWav(argv[first + 2], &pcm, &error)) {
        std::cerr << error << '\n';
        return 1;
    }

    // Guards failed and the output streams, which both callbacks use; the callbacks may arrive on
    // a thread other than this one.
    std::mutex outMutex;
    bool failed = false;
    auto onText = [&](std::string_view text, int status) {
        std::lock_guard<std::mutex> l(outMutex);
        // Status 1 is printed as a result on standard output; 10 goes to standard error and makes
        // the exit code 1. Other statuses print nothing.
        if (status == 1)
            std::cout << text << std::endl;
        else if (status == 10) {
            std::cerr << text << std::endl;
            failed = true;
        }
    };
    auto onMessage = [&](std::string line) {
        std::lock_guard<std::mutex> l(outMutex);
        // rfind with position 0 tests only the start of the line. The line is printed whether or
        // not it marks a failure.
        if (line.rfind("CANCELED: Reason=1", 0) == 0)
            failed = true;
        std::cerr << line << std::endl;
    };
    try {
        if (transcribe)
            msTranscriptionPushStreamStart(argv[first], key, argv[first + 1], onText, onMessage);
        else
            msCognitionPushStreamStart(argv[first], key, argv[first + 1], onText, onMessage);
        // 3200 bytes are 1600 samples, or 100 ms of audio, and being even never split a sample.
        // 7000 bytes go out as 3200, 3200 and 600.
        for (size_t at = 0; at < pcm.size(); at += 3200) {
            const size_t n = std::min<size_t>(3200, pcm.size() - at);
            msCognitionPushStreamWrite(reinterpret_cast<const uint8_t*>(pcm.data() + at), uint32_t(n));
        }
        // The end call must belong to the same mode as the start call above.
        if (transcribe)
            msTranscriptionPushStreamEnd();
        else
            msCognitionPushStreamEnd();
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << '\n';
        return 1;
    }
    // failed is read under the same lock the callbacks write it with.
    std::lock_guard<std::mutex> l(outMutex);
    return failed ? 1 : 0;
}

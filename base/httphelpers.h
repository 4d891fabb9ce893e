#pragma once
#include <curl/curl.h>

#include <string>
#include <utility>
#include <vector>

// Blocking HTTP(S) requests over libcurl for the maker's web service and the
// Azure fast transcription. Each call runs one transfer on the caller's
// thread, owns its handles and returns the response body as raw bytes.
// libcurl is loaded and initialised with its first call (curlloader.cpp);
// its clean-up belongs to main.
//
// Peers are always verified: the system's trust store plus the extra CA of
// service.ini (tls/caFile). No signals are used, so the helpers are safe on
// any thread.

// Bounds of one transfer. Zero switches a bound off.
struct HttpLimits
{
    long connectTimeoutMs = 0;
    long totalTimeoutMs = 0;
    long lowSpeedBytesPerSecond = 0; // abort when slower than this ...
    long lowSpeedSeconds = 0;        // ... for this long
};

// GET and form POST: short requests, some of them on the GUI thread.
inline constexpr HttpLimits kShortRequestLimits{5000, 15000, 0, 0};
// Multipart uploads on the thread pool.
inline constexpr HttpLimits kUploadLimits{30000, 300000, 1, 30};

// How a transfer ended, for callers that must tell a failure from a body.
struct HttpOutcome
{
    CURLcode code = CURLE_FAILED_INIT; // libcurl's result of the transfer
    long status = 0;                   // HTTP status; 0 when no response arrived
    std::string error;                 // libcurl's error text when code is not CURLE_OK

    bool transferred() const { return code == CURLE_OK; }
    bool ok() const { return code == CURLE_OK && status >= 200 && status < 300; }
};

// Form fields (name, value), escaped as form data by httpPostForm.
using HttpFormFields = std::vector<std::pair<std::string, std::string>>;
// Multipart parts (name, value). A part named exactly "file" or "audio" is a
// file part: its value is a local path whose content is sent under the
// file's name. Every other part is sent as text.
using HttpParts = std::vector<std::pair<std::string, std::string>>;

// GET url. On a transfer error the body ends with
// "curl_easy_perform() failed: " and libcurl's text for the error.
std::string httpGet(const std::string& url, HttpOutcome* outcome = nullptr,
                    const HttpLimits& limits = kShortRequestLimits);

// POST the fields as application/x-www-form-urlencoded. Failure is reported
// in the body as by httpGet.
std::string httpPostForm(const std::string& url, const HttpFormFields& fields, HttpOutcome* outcome = nullptr,
                         const HttpLimits& limits = kShortRequestLimits);

// POST a multipart body with the given complete header lines ("Name: value"),
// driven by the multi interface, with a transfer trace in the debug log
// (header lines redacted, no contents). A failure leaves the body empty or
// partial; the outcome tells what happened.
std::string httpPostMultipart(const std::string& url, const HttpParts& parts, const std::vector<std::string>& headers,
                              HttpOutcome* outcome = nullptr, const HttpLimits& limits = kUploadLimits);

// The write function of all three: appends size * count bytes to body (a
// std::string*, when given) and returns size * count.
size_t curlWriteCallback(char* data, size_t size, size_t count, void* body);

// The transfer trace: one debug line per item, never a header value or a
// byte of data. Always returns 0.
int curlDebugCallback(CURL* handle, curl_infotype type, char* data, size_t size, void* user);

// The informational text of a trace item as it may be logged: header lines
// that libcurl reports as text (HTTP/2 and later) keep only their name, and
// lines that mention credentials keep only their first words.
std::string redactTraceText(const std::string& text);

/*
 * Runs one blocking libcurl transfer per call and gathers the reply in a local string, which is
 * returned. Each request passes through prepare for its URL, TLS, write callback and time limits.
 * GET and form POST then finish in performEasy, while the multipart upload drives a multi handle
 * itself and logs a redacted trace. An optional outcome is filled by failEarly when no transfer
 * could start and by finishOutcome after one has run.
 */
#include "base/httphelpers.h"

#include "base/servicesettings.h"

#include <QDebug>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <algorithm>
#include <cctype>
#include <memory>

namespace {

const char kPerformFailed[] = "curl_easy_perform() failed: ";

struct EasyDeleter { void operator()(CURL* h) const { curl_easy_cleanup(h); } };
struct MultiDeleter { void operator()(CURLM* m) const { curl_multi_cleanup(m); } };
struct MimeDeleter { void operator()(curl_mime* m) const { curl_mime_free(m); } };
struct ListDeleter { void operator()(curl_slist* l) const { curl_slist_free_all(l); } };
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using MultiHandle = std::unique_ptr<CURLM, MultiDeleter>;
using MimeHandle = std::unique_ptr<curl_mime, MimeDeleter>;
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;

std::string readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll().toStdString();
}

// Certificate verification is always on. With an extra CA in service.ini the
// handle gets one bundle of the system's CAs plus that CA (a CA bundle given
// to libcurl replaces its default one, so the default is read in first).
void applyTls(CURL* h)
{
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    const QString extraPath = ServiceSettings::caFile();
    if (extraPath.isEmpty())
        return;
    const std::string extra = readFile(extraPath);
    // Returning here leaves libcurl's default CAs in force: an unreadable or empty extra file is
    // only logged, and verification stays on.
    if (extra.empty()) {
        qWarning() << "extra CA file not readable:" << extraPath;
        return;
    }
    std::string bundle;
    char* defaultBundle = nullptr;
    // libcurl may have no built-in path, or the path may name a file absent on this machine. In
    // both cases bundle stays empty and the system certificates known to Qt are written out as PEM
    // instead.
    if (curl_easy_getinfo(h, CURLINFO_CAINFO, &defaultBundle) == CURLE_OK && defaultBundle)
        bundle = readFile(QString::fromLocal8Bit(defaultBundle));
    if (bundle.empty()) {
        for (const QSslCertificate& c : QSslConfiguration::systemCaCertificates())
            bundle += c.toPem().toStdString();
    }
    // Without this newline a default bundle that lacks a final one would join its last END line to
    // the first BEGIN line of the extra CA.
    bundle += "\n";
    bundle += extra;
    curl_blob blob;
    blob.data = bundle.data();
    blob.len = bundle.size();
    // bundle dies when this function returns, before the transfer starts, so libcurl has to take
    // its own copy.
    blob.flags = CURL_BLOB_COPY;
    curl_easy_setopt(h, CURLOPT_CAINFO_BLOB, &blob);
}

// The settings every transfer shares.
void prepare(CURL* h, const std::string& url, std::string* body, const HttpLimits& limits)
{
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https,http");
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    applyTls(h);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, curlWriteCallback);
    // libcurl keeps this pointer and hands it to each write call, so the string must outlive the
    // transfer.
    curl_easy_setopt(h, CURLOPT_WRITEDATA, body);
    if (limits.connectTimeoutMs > 0)
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    if (limits.totalTimeoutMs > 0)
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    // The two values work as a pair: 1 and 30 abort a transfer that stays under 1 byte a second
    // for 30 seconds.
    if (limits.lowSpeedSeconds > 0) {
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
    }
}

// Call it after the transfer and before the handle is freed, since the status is read from the
// handle. An HTTP error is no libcurl error here: a 404 reply gives CURLE_OK, status 404 and an
// empty error text.
void finishOutcome(CURL* h, CURLcode code, HttpOutcome* outcome)
{
    if (!outcome)
        return;
    outcome->code = code;
    outcome->status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &outcome->status);
    outcome->error = code == CURLE_OK ? std::string() : std::string(curl_easy_strerror(code));
}

// One blocking perform; a failure is appended to the body as text.
std::string performEasy(CURL* h, std::string& body, HttpOutcome* outcome)
{
    const CURLcode code = curl_easy_perform(h);
    if (code != CURLE_OK) {
        body += kPerformFailed;
        body += curl_easy_strerror(code);
    }
    finishOutcome(h, code, outcome);
    return body;
}

void failEarly(HttpOutcome* outcome, CURLcode code, const std::string& error)
{
    if (outcome) {
        outcome->code = code;
        outcome->status = 0;
        outcome->error = error;
    }
}

std::string lower(std::string s)
{
    // The unsigned char parameter is needed because std::tolower is undefined for the negative
    // values that bytes above 127 have where char is signed. The length does not change, so
    // positions found in the result also fit the original.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::string redacted(const std::string& kept, size_t dropped)
{
    return kept + "<redacted " + std::to_string(dropped) + " bytes>";
}

} // namespace

// libcurl aborts the transfer when the returned count differs from the bytes offered, so without a
// body the data is dropped but still counted as taken.
size_t curlWriteCallback(char* data, size_t size, size_t count, void* body)
{
    const size_t n = size * count;
    if (body)
        static_cast<std::string*>(body)->append(data, n);
    return n;
}

std::string redactTraceText(const std::string& input)
{
    std::string text = input;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();

    // Header lines that libcurl reports as text look like "h2h3 [name: value]"
    // or "[HTTP/2] [1] [name: value]": keep what comes before the value.
    const size_t bracket = text.find('[');
    if (bracket != std::string::npos) {
        // Starting two past the bracket steps over the leading colon of an HTTP/2 pseudo-header.
        // In "[:path: /x]" the colon at 6 is found, so "[:path:" is kept and 4 bytes are redacted;
        // starting at 1 would lose the name.
        const size_t colon = text.find(':', bracket + 2);
        if (colon != std::string::npos)
            return redacted(text.substr(0, colon + 1) + " ", text.size() - colon - 1);
    }
    // Any other line that mentions a credential keeps only what comes before
    // the end of the first such word.
    static const char* const words[] = {"authorization", "key", "token", "secret", "cookie",
                                        "password", "signature", "credential"};
    const std::string l = lower(text);
    size_t cut = std::string::npos;
    // npos is the largest size_t, so a first hit replaces it and after that the smallest word end
    // wins. "Using key abc" has key at 6, which makes cut 9 and redacts the last 4 bytes. Words
    // inside longer ones count too, such as key in monkey.
    for (const char* w : words) {
        const size_t at = l.find(w);
        if (at != std::string::npos)
            cut = std::min(cut, at + std::char_traits<char>::length(w));
    }
    if (cut != std::string::npos)
        return redacted(text.substr(0, cut) + " ", text.size() - cut);
    return text;
}

int curlDebugCallback(CURL* handle, curl_infotype type, char* data, size_t size, void* user)
{
    Q_UNUSED(handle);
    Q_UNUSED(user);
    // Labels of the item types after CURLINFO_TEXT, in libcurl's order.
    static const char* const labels[] = {"<= Recv header", "=> Send header",   "<= Recv data",
                                         "=> Send data",   "<= Recv SSL data", "=> Send SSL data"};
    // The index is type - 1, so received headers (1) use entry 0 and sent SSL data (6) entry 5;
    // the build stops if these numbers move.
    static_assert(CURLINFO_HEADER_IN == 1 && CURLINFO_SSL_DATA_OUT == 6, "libcurl item types");
    if (type == CURLINFO_TEXT)
        qDebug().noquote() << QString::fromStdString(redactTraceText(std::string(data, size)));
    else if (type >= CURLINFO_HEADER_IN && type <= CURLINFO_SSL_DATA_OUT)
        qDebug() << labels[type - 1] << size;
    return 0;
}

std::string httpGet(const std::string& url, HttpOutcome* outcome, const HttpLimits& limits)
{
    std::string body;
    EasyHandle h(curl_easy_init());
    if (!h) {
        failEarly(outcome, CURLE_FAILED_INIT, curl_easy_strerror(CURLE_FAILED_INIT));
        return body;
    }
    prepare(h.get(), url, &body, limits);
    return performEasy(h.get(), body, outcome);
}

std::string httpPostForm(const std::string& url, const HttpFormFields& fields, HttpOutcome* outcome,
                         const HttpLimits& limits)
{
    std::string body;
    EasyHandle h(curl_easy_init());
    if (!h) {
        failEarly(outcome, CURLE_FAILED_INIT, curl_easy_strerror(CURLE_FAILED_INIT));
        return body;
    }
    // Each name and value is escaped, so "&" or "=" inside a value stays data.
    std::string form;
    for (const auto& field : fields) {
        // For a length of 0 libcurl measures the string itself, which gives 0 again for an empty
        // std::string. The fields (a, x&y) and (b, empty) therefore build "a=x%26y&b=".
        char* name = curl_easy_escape(h.get(), field.first.data(), int(field.first.size()));
        char* value = curl_easy_escape(h.get(), field.second.data(), int(field.second.size()));
        if (!name || !value) {
            curl_free(name);
            curl_free(value);
            failEarly(outcome, CURLE_OUT_OF_MEMORY, curl_easy_strerror(CURLE_OUT_OF_MEMORY));
            return body;
        }
        if (!form.empty())
            form += '&';
        form += name;
        form += '=';
        form += value;
        curl_free(name);
        curl_free(value);
    }
    prepare(h.get(), url, &body, limits);
    // The size must be set before COPYPOSTFIELDS, which uses it to decide how many bytes to copy.
    curl_easy_setopt(h.get(), CURLOPT_POSTFIELDSIZE, long(form.size()));
    curl_easy_setopt(h.get(), CURLOPT_COPYPOSTFIELDS, form.c_str());
    return performEasy(h.get(), body, outcome);
}

std::string httpPostMultipart(const std::string& url, const HttpParts& parts, const std::vector<std::string>& headers,
                              HttpOutcome* outcome, const HttpLimits& limits)
{
    std::string body;
    EasyHandle h(curl_easy_init());
    MultiHandle multi(curl_multi_init());
    if (!h || !multi) {
        failEarly(outcome, CURLE_FAILED_INIT, curl_easy_strerror(CURLE_FAILED_INIT));
        return body;
    }

    MimeHandle mime(curl_mime_init(h.get()));
    for (const auto& p : parts) {
        curl_mimepart* part = curl_mime_addpart(mime.get());
        if (!part) {
            failEarly(outcome, CURLE_OUT_OF_MEMORY, curl_easy_strerror(CURLE_OUT_OF_MEMORY));
            return body;
        }
        // A file part stores the path and reads the content during the transfer, so the file must
        // stay in place until this function returns. A text part is copied at once.
        if (p.first == "file" || p.first == "audio") {
            qDebug() << 124 << QString::fromStdString(p.second);
            // An unreadable file fails the request before anything is sent.
            if (curl_mime_filedata(part, p.second.c_str()) != CURLE_OK) {
                qWarning() << "file part not readable:" << QString::fromStdString(p.second);
                failEarly(outcome, CURLE_READ_ERROR, curl_easy_strerror(CURLE_READ_ERROR));
                return body;
            }
        } else {
            curl_mime_data(part, p.second.data(), p.second.size());
        }
        curl_mime_name(part, p.first.c_str());
    }

    HeaderList headerList;
    for (const std::string& line : headers) {
        curl_slist* next = curl_slist_append(headerList.get(), line.c_str());
        if (!next) {
            failEarly(outcome, CURLE_OUT_OF_MEMORY, curl_easy_strerror(CURLE_OUT_OF_MEMORY));
            return body;
        }
        // Appending returns the head of the list, usually the pointer headerList already holds.
        // Without the release, reset would free the list that was just extended.
        headerList.release();
        headerList.reset(next);
    }

    prepare(h.get(), url, &body, limits);
    curl_easy_setopt(h.get(), CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(h.get(), CURLOPT_DEBUGFUNCTION, curlDebugCallback);
    // libcurl copies neither the header list nor the MIME structure set below; both must live
    // until the transfer has ended.
    curl_easy_setopt(h.get(), CURLOPT_HTTPHEADER, headerList.get());
    curl_easy_setopt(h.get(), CURLOPT_MIMEPOST, mime.get());
    curl_easy_setopt(h.get(), CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(h.get(), CURLOPT_TCP_KEEPIDLE, 30L);
    curl_easy_setopt(h.get(), CURLOPT_TCP_KEEPINTVL, 30L);

    if (curl_multi_add_handle(multi.get(), h.get()) != CURLM_OK) {
        failEarly(outcome, CURLE_FAILED_INIT, curl_easy_strerror(CURLE_FAILED_INIT));
        return body;
    }
    int running = 1;
    CURLMcode mc = CURLM_OK;
    for (;;) {
        // Perform does what it can without waiting, and running falls to 0 once the transfer has
        // finished or failed. Otherwise poll sleeps until the socket is active, for 1000 ms at
        // most, which keeps the loop from spinning.
        mc = curl_multi_perform(multi.get(), &running);
        if (mc != CURLM_OK || running == 0)
            break;
        mc = curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr);
        if (mc != CURLM_OK)
            break;
    }

    // This value stands if no finished message is found, for example after a multi error, so such
    // a transfer is not reported as a success.
    CURLcode code = CURLE_FAILED_INIT;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi.get(), &left)) {
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == h.get())
            code = msg->data.result;
    }
    finishOutcome(h.get(), code, outcome);
    if (outcome && mc != CURLM_OK)
        outcome->error = curl_multi_strerror(mc);

    // The result is read before this call because removal discards pending messages, and the
    // handle must leave the multi before either is cleaned up.
    curl_multi_remove_handle(multi.get(), h.get());
    return body;
}

/*
 * Finds where the first HTTP request in a buffer ends, scanning from the start on each call and
 * keeping no state between calls. The header lines are walked first to learn how the body is
 * framed; then the body is measured by its declared length or chunk by chunk. Size caps are
 * checked before the data is complete, so a request that has outgrown them is refused while its
 * bytes are still arriving.
 */
#include "server/RequestExtent.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace lumosrv {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

RequestExtent refused(int status) {
    RequestExtent e;
    e.state = RequestExtent::State::Refused;
    e.status = status;
    return e;
}

}  // namespace

RequestExtent RequestExtent::measure(std::string_view in, size_t maxHeaderBytes,
                                     size_t maxBodyBytes) {
    RequestExtent e;
    const size_t end = in.find("\r\n\r\n");
    if (end == std::string_view::npos) return in.size() > maxHeaderBytes ? refused(431) : e;
    if (end + 4 > maxHeaderBytes) return refused(431);
    e.headersDone = true;

    bool chunked = false, hasLength = false;
    unsigned long long length = 0;
    // This search cannot fail: the blank line found at end itself begins with CRLF.
    size_t at = in.find("\r\n") + 2;  // past the request line
    while (at < end + 2) {
        const size_t eol = in.find("\r\n", at);
        const std::string_view line = in.substr(at, eol - at);
        at = eol + 2;
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0) return refused(400);
        const std::string name = lower(line.substr(0, colon));
        const std::string_view value = trim(line.substr(colon + 1));
        if (name == "content-length") {
            // Eighteen digits fit in 64 bits, so stoull cannot overflow; signs and lists such as
            // "5, 5" are refused.
            if (value.empty() || value.size() > 18 ||
                value.find_first_not_of("0123456789") != std::string_view::npos)
                return refused(400);
            const unsigned long long n = std::stoull(std::string(value));
            // Equal repeats pass, but two different lengths would leave the end of the body
            // ambiguous.
            if (hasLength && n != length) return refused(400);
            hasLength = true;
            length = n;
        } else if (name == "transfer-encoding") {
            if (lower(value) != "chunked") return refused(501);
            chunked = true;
        } else if (name == "expect") {
            e.expectsContinue = lower(value) == "100-continue";
        }
    }
    if (chunked && hasLength) return refused(400);
    if (length > maxBodyBytes) return refused(413);

    const size_t start = end + 4;
    if (!chunked) {
        if (in.size() - start < length) return e;
        e.state = State::Complete;
        e.size = start + static_cast<size_t>(length);
        return e;
    }
    // Many tiny chunks cost framing of their own: the raw body has a cap too.
    const size_t maxRaw = 2 * maxBodyBytes + 16 * 1024;
    size_t pos = start, total = 0;
    for (;;) {
        if (pos - start > maxRaw) return refused(413);
        const size_t eol = in.find("\r\n", pos);
        if (eol == std::string_view::npos) return in.size() - pos > 1024 ? refused(400) : e;
        std::string_view sizeText = trim(in.substr(pos, eol - pos));
        // A chunk extension is dropped: "1a;x=y" leaves "1a", which is 26 bytes.
        sizeText = trim(sizeText.substr(0, sizeText.find(';')));
        if (sizeText.empty() ||
            sizeText.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos)
            return refused(400);
        // The digits are counted before converting, so even a small size padded with zeros beyond
        // eight digits is refused.
        if (sizeText.size() > 8) return refused(413);
        const size_t size = std::stoul(std::string(sizeText), nullptr, 16);
        pos = eol + 2;
        if (size == 0) {
            // Trailers, up to the empty line.
            for (;;) {
                if (pos - start > maxRaw) return refused(413);
                const size_t t = in.find("\r\n", pos);
                if (t == std::string_view::npos) return e;
                // An empty line ends the request. For the body "5\r\nhello\r\n0\r\n\r\n" pos is
                // start + 13 here, so the size is start + 15.
                if (t == pos) {
                    e.state = State::Complete;
                    e.size = pos + 2;
                    return e;
                }
                pos = t + 2;
            }
        }
        total += size;
        if (total > maxBodyBytes) return refused(413);
        // The 2 is the CRLF that must follow the chunk's data; until it has arrived the request
        // stays incomplete.
        if (in.size() < pos + size + 2) return e;
        if (in.substr(pos + size, 2) != "\r\n") return refused(400);
        pos += size + 2;
    }
}

}  // namespace lumosrv

/*
 * Writes pieces of whole lines to a sink and counts only those that went out complete. The stream
 * buffer sets up no put area, so characters reach overflow or xsputn and gather in pending until a
 * flush hands them to Write.
 */
#include "common/line_output.h"

#include <algorithm>
#include <cerrno>

namespace kelvara {

bool LineOutput::Write(std::string_view text) {
    if (error != 0 || closed) return false;
    size_t done = 0;
    while (done < text.size()) {
        int why = 0;
        const long long n = sink.Write(text.data() + done, text.size() - done, why);
        if (n < 0) {
            error = why != 0 ? why : EIO;
            // With pieces of 10 and 8 bytes, the second failing after 3, kept is still 10 and the
            // cut removes just those 3.
            sink.CutBack(kept);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    kept += text.size();
    lines += std::count(text.begin(), text.end(), '\n');
    return true;
}

bool LineOutput::Close() {
    if (closed) return error == 0;
    closed = true;
    const int why = sink.Close();
    if (error == 0) error = why;
    return error == 0;
}

LineStreamBuffer::int_type LineStreamBuffer::overflow(int_type c) {
    if (out.Failed()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) pending.push_back(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
}

std::streamsize LineStreamBuffer::xsputn(const char* s, std::streamsize n) {
    if (out.Failed()) return 0;
    pending.append(s, static_cast<size_t>(n));
    return n;
}

int LineStreamBuffer::sync() {
    const size_t end = pending.rfind('\n');
    if (end != std::string::npos) {
        const bool written = out.Write(std::string_view(pending).substr(0, end + 1));
        // An unfinished last line waits for a later flush: of "a\nb" only "a\n" goes out and "b"
        // stays.
        pending.erase(0, end + 1);
        if (!written) return -1;
    }
    return out.Failed() ? -1 : 0;
}

} // namespace kelvara

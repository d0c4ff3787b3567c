#pragma once
#include <optional>
#include <utility>

namespace kelvara {

// The outcome of an operation whose caller must act on failure; the reason (a string
// literal) is for traces and messages, never for deciding.
class [[nodiscard]] Status {
public:
    static Status Ok() { return Status(nullptr); }
    static Status Failed(const char* reason) { return Status(reason ? reason : "failed"); }

    bool ok() const { return why == nullptr; }
    explicit operator bool() const { return ok(); }
    const char* reason() const { return why ? why : ""; }

private:
    explicit Status(const char* r) : why(r) {}
    const char* why;
};

// A value, or the reason there is none.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T v) : val(std::move(v)) {}
    Result(Status failure) : why(failure.reason()) {}

    bool ok() const { return val.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& operator*() const { return *val; }
    const T* operator->() const { return &*val; }
    T value_or(T other) const { return val.value_or(std::move(other)); }
    const char* reason() const { return ok() ? "" : why; }

private:
    std::optional<T> val;
    const char* why = "";
};

} // namespace kelvara

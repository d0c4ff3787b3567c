#pragma once
#include <optional>
#include <string>
#include <utility>

namespace kelvara {

// The outcome of an operation whose caller must act on failure. The message is German
// and whole ("Zeile 12: ..."), for the user or a trace; never decide on its text.
class [[nodiscard]] Status {
public:
    static Status Ok() { return Status(); }
    static Status Failed(std::string message) { return Status(std::move(message)); }

    bool ok() const { return !failed; }
    explicit operator bool() const { return ok(); }
    const std::string& message() const { return why; }
    const char* reason() const { return why.c_str(); }

private:
    Status() = default;
    explicit Status(std::string m) : failed(true), why(std::move(m)) {}
    bool failed = false;
    std::string why;
};

// A value, or the message why there is none.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T v) : val(std::move(v)) {}
    Result(Status failure) : why(failure.message()) {}

    bool ok() const { return val.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& operator*() const { return *val; }
    T& operator*() { return *val; }
    const T* operator->() const { return &*val; }
    T* operator->() { return &*val; }
    T value_or(T other) const { return val.value_or(std::move(other)); }
    const std::string& message() const { return why; }
    const char* reason() const { return why.c_str(); }
    // Ok, or the failure with its message.
    Status status() const { return ok() ? Status::Ok() : Status::Failed(why); }

private:
    std::optional<T> val;
    std::string why;
};

} // namespace kelvara

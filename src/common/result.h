#pragma once
#include <optional>
#include <string>
#include <utility>

namespace kelvara {

// The outcome of an operation whose caller must act on failure. The message is German
// and whole ("Zeile 12: ..."), for the user or a trace; never decide on its text. A
// caller that must tell failures apart decides on the code the operation documents.
class [[nodiscard]] Status {
public:
    static Status Ok() { return Status(); }
    static Status Failed(std::string message, int code = 0) { return Status(std::move(message), code); }

    bool ok() const { return !failed; }
    explicit operator bool() const { return ok(); }
    const std::string& message() const { return why; }
    const char* reason() const { return why.c_str(); }
    int code() const { return kind; }

private:
    Status() = default;
    Status(std::string m, int c) : failed(true), kind(c), why(std::move(m)) {}
    bool failed = false;
    int kind = 0;
    std::string why;
};

// A value, or the message why there is none.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T v) : val(std::move(v)) {}
    Result(Status failure) : why(failure.message()), kind(failure.code()) {}

    bool ok() const { return val.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& operator*() const { return *val; }
    T& operator*() { return *val; }
    const T* operator->() const { return &*val; }
    T* operator->() { return &*val; }
    T value_or(T other) const { return val.value_or(std::move(other)); }
    const std::string& message() const { return why; }
    const char* reason() const { return why.c_str(); }
    int code() const { return kind; }
    // Ok, or the failure with its message and code.
    Status status() const { return ok() ? Status::Ok() : Status::Failed(why, kind); }

private:
    std::optional<T> val;
    std::string why;
    int kind = 0;
};

} // namespace kelvara

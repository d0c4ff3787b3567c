#pragma once
#include <string>

#include "program/program_file.h"

namespace kelvara::test {

// A read program file as one value a table of cases can name.
enum class Outcome { Accepted, NoHeader, NoProgramLine, ReadError };

inline Outcome OutcomeOf(const ProgramFileContent& c) {
    if (c) return Outcome::Accepted;
    switch (RefusalOf(c.status())) {
    case ProgramFileRefusal::NoHeader: return Outcome::NoHeader;
    case ProgramFileRefusal::NoProgramLine: return Outcome::NoProgramLine;
    case ProgramFileRefusal::ReadError: return Outcome::ReadError;
    }
    return Outcome::ReadError;
}

inline ProgramLines LinesOf(const ProgramFileContent& c) { return c ? *c : ProgramLines{}; }

} // namespace kelvara::test

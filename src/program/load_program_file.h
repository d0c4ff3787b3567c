#pragma once
#include <functional>
#include <string>

#include "program/program_file.h"

namespace kelvara {

class Interpreter;
class LineList;

// Loads a program file into the list the way every host does: an accepted file
// replaces the program, line 0 selected, and the next step begins it. A refused or
// unreadable file changes nothing; the result tells which it was.
ProgramFileContent LoadProgramFile(const std::string& path, LineList& list, Interpreter& interpreter);

// The same for a host that begins the program anew its own way: restart, if set, runs
// after an accepted file replaced the program.
ProgramFileContent LoadProgramFile(const std::string& path, LineList& list, const std::function<void()>& restart);

} // namespace kelvara

/*
 * Reads and checks a program file first, so that a refusal returns before the list or the run
 * state is touched; the interpreter overload passes ResetRun(0) as its restart.
 */
#include "program/load_program_file.h"

#include "program/interpreter.h"

namespace kelvara {

ProgramFileContent LoadProgramFile(const std::string& path, LineList& list, Interpreter& interpreter) {
    return LoadProgramFile(path, list, [&interpreter] { interpreter.ResetRun(0); });
}

ProgramFileContent LoadProgramFile(const std::string& path, LineList& list, const std::function<void()>& restart) {
    ProgramFileContent content = ReadProgramFile(path);
    if (!content) return content;
    ApplyProgramFile(*content, list);
    if (restart) restart();
    return content;
}

} // namespace kelvara

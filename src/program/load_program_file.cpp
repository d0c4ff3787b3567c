#include "program/load_program_file.h"

#include "program/interpreter.h"

namespace kelvara {

ProgramFileContent LoadProgramFile(const std::string& path, LineList& list, Interpreter& interpreter) {
    ProgramFileContent content = ReadProgramFile(path);
    if (content.status != ProgramFileStatus::Accepted) return content;
    ApplyProgramFile(content, list);
    interpreter.ResetRun(0);
    return content;
}

} // namespace kelvara

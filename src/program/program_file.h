#pragma once
#include <string>
#include <vector>

#include "common/result.h"

namespace kelvara {

class LineList;

// A program file: Windows-1252 text with CR LF line ends, a nine-line header that
// begins with "[Wekta]", then the program lines from "PROGRAMM" on.
using ProgramLines = std::vector<std::string>;

// Why a file was refused: the code of the failed Result. The message (UTF-8) says it for
// the user: for a ReadError the operating system's reason or the refusal alone.
enum class ProgramFileRefusal {
    NoHeader = 1,  // first line does not begin with "[We": not a program file
    NoProgramLine, // header found but no line "PROGRAMM": refused, nothing changes
    ReadError,     // the file could not be opened or read
};
ProgramFileRefusal RefusalOf(const Status& failed);

// The lines from "PROGRAMM" on, or why the file was refused.
using ProgramFileContent = Result<ProgramLines>;

// Splits file bytes into lines the way a text reader does (CR LF, LF or CR end a line;
// a last line without an end still counts), tests the header and drops everything
// before the line that is exactly "PROGRAMM". More than kProgramLineLimit lines from
// there on are a ReadError (TooLongText), so nothing is held for them.
ProgramFileContent ParseProgramFile(const std::string& bytes);

// Far above any real program; a larger file is refused before it is read.
inline constexpr long long kMegabyte = 1024 * 1024;
inline constexpr long long kProgramFileLimit = 16 * kMegabyte;

// As many program lines as anyone builds by hand many times over. Each line costs its
// bookkeeping besides its bytes, so a file of bare line ends would otherwise take about
// fifty times its size; beyond this the file is refused as too long.
inline constexpr size_t kProgramLineLimit = 100000;

// Reads the file at path (UTF-8 file name) as bytes and parses it. Only a regular file
// up to kProgramFileLimit is read; anything else is a ReadError whose reason (UTF-8)
// says why: "keine Datei" or TooLargeText.
ProgramFileContent ReadProgramFile(const std::string& path);

// The refusal of a file with more lines than kProgramLineLimit: "zu lang: N Zeilen,
// höchstens 100000 Zeilen".
std::string TooLongText(size_t lines);

// The refusal of a file of the given size: "zu groß: N MB, höchstens 16 MB".
std::string TooLargeText(long long bytes);

// The bytes of a saved program: the nine header lines, then every line, each with CR LF.
std::string ComposeProgramFile(const std::vector<std::string>& lines);

// Replaces the list's lines with an accepted file's lines and selects line 0.
void ApplyProgramFile(const ProgramLines& lines, LineList& list);

} // namespace kelvara

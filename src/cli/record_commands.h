#pragma once

// The recorders of "kelvara-cli record", one function each; arguments after the recorder's name.
namespace kelvara::cli {

int RecordYtCommand(int argc, char** argv);  // record yt [--time-base E] [--channel A|B|AB] [--sweeps K] [--simulation]
int RecordXyCommand(int argc, char** argv);  // record xy [--speed S] [--points N] [--simulation]
int RecordBitCommand(int argc, char** argv); // record bit [--time-base E] [--sweeps K] [--simulation]

} // namespace kelvara::cli

#pragma once

// Each command of kelvara-cli gets the arguments after its own name.
// Exit codes: 0 done, 2 bad use or unreadable input; commands may add their own.
namespace kelvara::cli {

int RunCommand(int argc, char** argv);    // run FILE ...
int RecordCommand(int argc, char** argv); // record yt|xy|bit ...
int PortsCommand(int argc, char** argv);  // ports
int DetectCommand(int argc, char** argv); // detect ...
int VersucheCommand(int argc, char** argv); // versuche
int FitCommand(int argc, char** argv);    // fit FILE --model NAME ...; 3 when the fit cannot be made
// flash-arduino PORT ...; also 1 when avrdude fails.
int FlashArduinoCommand(int argc, char** argv);

} // namespace kelvara::cli

// Without the Arduino IDE the firmware brings its own main; the IDE's core brings one
// that calls setup() and loop() of arduino.ino.
#ifndef ARDUINO
#include "firmware.h"

int main() {
    sios::FirmwareSetUp();
    for (;;) sios::FirmwareServe();
}
#endif

#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "common/clock.h"
#include "common/result.h"
#include "hardware/box_kinds.h"
#include "hardware/box_model.h"
#include "hardware/platform/usb_driver.h"
#include "hardware/platform/user_prompt.h"

namespace kelvara {

class SerialPort;

// The one door to the interface box. Holds the device state and offers the operations
// every other subsystem uses; which box answers is decided by HardwareKind alone.
// A read returns 0..255 (USB up to 259); a negative value means the box did not answer.
class Device {
public:
    explicit Device(Clock& clock);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // --- device state ---
    int32_t HardwareKind = hkNone;
    std::unique_ptr<SerialPort> SerialHandle; // held serial port, or none
    int32_t LastOutputByte = 0;
    std::string UsbDevicePath = UsbDevicePathFor(1);
    uint32_t StopwatchStart = 0;

    // --- operations used by the rest of the program ---
    int ReadAnalogInput(int channel);
    int ReadDigitalInputs();
    void WriteDigitalOutputs(int value);
    int GetDigitalOutputs() const { return LastOutputByte; }
    void WriteAnalogOutput(int channel, int value);
    void WriteControlPort(int value);
    int ReadStartButton();
    int ReadControlPort();
    void CloseHardware();
    int ActiveComPort() const { return activeComPort; }
    void SetActiveComPort(int port) { activeComPort = port; }

    void DelayMs(uint32_t ms);
    void StartStopwatch();
    uint32_t StopwatchElapsedMs();

    Clock& GetClock() { return clock; }

    // What answers in place of the plain simulation while no box is connected, or null.
    // The device does not own it; CloseHardware keeps it.
    void SetBoxModel(BoxModel* m) { model = m; }
    BoxModel* GetBoxModel() const { return model; }

    // Simulated analog input at a given clock reading (channels 1..4, else 0).
    static int SimulatedAnalogInput(int channel, uint32_t nowMs);

    // --- CompuLAB USB transport (usb.cpp) and who answers the user during the search ---
    // Every request opens UsbDevicePath, makes one driver request and closes it again.
    Status UsbControlRequest(int a, int b); // a failed request also drops HardwareKind to hkNone
    Status UsbSetupRequest();
    Result<UsbReplyBytes> UsbTransfer(int outputValue);
    void SetUsbDriver(UsbDriver& driver) { usbDriver = &driver; }
    UsbDriver& GetUsbDriver() { return *usbDriver; }
    void SetUserPrompt(UserPrompt& prompt) { userPrompt = &prompt; }
    UserPrompt& GetUserPrompt() { return *userPrompt; }
    // Why the last search could not look at every USB device, or empty (Windows-1252).
    std::string UsbSearchNotice;
private:
    UsbDriver* usbDriver = &PlatformUsbDriver();
    NoUserPrompt noUserPrompt;
    UserPrompt* userPrompt = &noUserPrompt;
public:
    // --- end of the USB block ---

    // --- serial transport (serial.cpp) ---
    int OpenSerialPort(const std::string& definition); // 1 when open, else 0
    void SendSerialByte(int value);
    int ReadSerialByte(); // -1 when no byte came
    // The same for callers that act on a failure.
    Status TryOpenSerialPort(const std::string& definition);
    Status TrySendSerialByte(int value);
    Result<uint8_t> TryReadSerialByte();
    // Where OpenSerialPort gets its ports from; null: the platform's COM1 to COM4.
    void SetSerialPortOpener(class SerialPortOpener* opener) { serialPortOpener = opener; }

private:
    SerialPortOpener& PortOpener();
    SerialPortOpener* serialPortOpener = nullptr;

    // Per-link branches of the operations.
    int SerialReadAnalogInput(int channel);
    int SerialReadDigitalInputs();
    void SerialWriteDigitalOutputs(int value);
    void SerialWriteAnalogOutput(int channel, int value);
    int SerialReadStartButton();
    int SerialReadControlPort();

    int UsbReadAnalogInput(int channel);
    int UsbReadDigitalInputs();
    void UsbWriteDigitalOutputs(int value);
    Result<UsbReplyBytes> UsbRequestTraced(uint32_t code, const UsbRequestBytes& request);

    int BitSevenOfInputA();

    Clock& clock;
    int activeComPort = 0;
    BoxModel* model = nullptr;
};

} // namespace kelvara

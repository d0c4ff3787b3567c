/*
 * Command-line side of the USB box: it recognises the kind, prints the help and turns parsed
 * options into a running session. RunUsbBox checks the options before a server exists, so a
 * refused option ends with 2, while 1 comes from a session that cannot serve. An experiment, if
 * the options give one, is hooked in as the responder and sets the inputs of the replies;
 * otherwise they follow the typed commands.
 */
#include "tools/box-emulator/usb_emulator.h"

#include <cstdio>
#include <iostream>

#include "hardware/platform/usb_socket_driver.h"
#include "tools/box-emulator/box_experiment.h"
#include "tools/box-emulator/usb_box_session.h"

namespace kelvara::box {

namespace {

constexpr char kUsbKind[] = "compulab-usb";

// 0..254: the numbers the program searches.
bool ParseDeviceNumber(const std::string& text, int& number) {
    // The length limit keeps std::stoi within int, and the digit test rules out signs and spaces.
    // "007" gives 7; "1000" fails here, whereas "255" is stored in number and then refused by the
    // range test.
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    number = std::stoi(text);
    return number <= 254;
}

} // namespace

bool IsUsbBoxKind(const std::string& kind) { return kind == kUsbKind; }

std::vector<std::string> UsbBoxKindNames() { return {kUsbKind}; }

void UsbUsage(std::FILE* out) {
    std::fputs("\nkelvara-box --kind compulab-usb --usb N\n"
               "\n"
               "Spielt eine CompuLAB am USB mit der Gerätenummer N (0..254): der Socket\n"
               "CompuLABusb_N im Ordner $KELVARA_USB_DIR (sonst $XDG_RUNTIME_DIR/kelvara-usb,\n"
               "sonst /tmp/kelvara-usb-UID) steht für den Gerätetreiber. Der Ordner wird mit\n"
               "den Rechten 0700 angelegt; einen, der nicht Ihnen gehört oder für andere\n"
               "beschreibbar ist, benutzt weder die Box noch das Programm. Das Programm\n"
               "findet die Box beim Start und bei \"Harware suchen.\"; das Menü der\n"
               "Statusleiste zeigt sie als \"CompuLAB #N\".\n"
               "\n"
               "Befehle auf der Standardeingabe, einer je Zeile:\n"
               "  analog C V   Eingang C (1 = A, 2 = B) misst V Zählwerte (0..259)\n"
               "  inputs V     das Byte der Digitaleingänge ist V (0..255)\n"
               "  silent       Anfragen annehmen, aber nicht beantworten\n"
               "  answer       wieder antworten\n"
               "  unplug       den Socket entfernen: Anfragen schlagen fehl\n"
               "  plug         den Socket wieder bedienen\n"
               "Am Ende der Standardeingabe, bei SIGINT oder SIGTERM endet die Box und\n"
               "entfernt ihren Socket.\n"
               "\n"
               "Standardausgabe, eine Zeile je Ereignis, sofort geschrieben:\n"
               "  usb N: serving PFAD                         die Box ist bereit\n"
               "  usb N: control 23 52 128 0                  eine Steueranfrage\n"
               "  usb N: transfer 6 A 0 0 -> 66 E ...         ein Transfer mit den Ausgängen A\n"
               "                                              und der Antwort\n"
               "Das Protokoll steht in " KELVARA_DOC_DIR "/usb-stand-in.md.\n",
               out);
}

int RunUsbBox(const Options& options) {
    const auto it = options.find("usb");
    int number = 0;
    if (it != options.end() && !ParseDeviceNumber(it->second, number)) {
        std::fprintf(stderr, "kelvara-box: --usb %s: erlaubt sind 0 bis 254\n", it->second.c_str());
        return 2;
    }
    // A missing "usb" is caught here, since the check above looks at a present value alone. "link"
    // or "baud" refuses the run even beside a valid number.
    if (it == options.end() || !ParseDeviceNumber(it->second, number) || options.count("link") ||
        options.count("baud")) {
        std::fputs("kelvara-box: compulab-usb braucht --usb N (0..254) und sonst nur --versuch (siehe --help)\n",
                   stderr);
        return 2;
    }
    bool refused = false;
    auto experiment = BoxExperiment::FromOptions(options, 51.0, refused);
    if (refused) return 2;
    UsbBoxServer::Responder responder;
    // Without an experiment the responder stays empty.
    if (experiment)
        responder = [&experiment](int outputs, BoxInputs& inputs) {
            experiment->Outputs(outputs);
            experiment->Show(inputs);
        };
    return RunUsbBoxSession(UsbSocketFolder(), number, std::cin, std::cout, responder);
}

} // namespace kelvara::box

// The printer: characters and lines to the host's printer target.
#include "console/dos/dos.h"
#include "console/platform/host_printer.h"

namespace ks {

void Dos::PrinterWrite(int printer, std::string_view text, int& result) {
  if (text.empty()) {
    result = -1;
    return;
  }
  if (printer != 1) {  // only printer 1 is connected
    result = 0;
    return;
  }
  std::size_t sent = printer_->send(text);
  // A device gets a second try, as the printer service tries each character
  // twice; a command that failed has ended its job, so it gets none.
  if (sent < text.size() && !printer_->isCommand()) sent += printer_->send(text.substr(sent));
  result = sent == text.size() ? -1 : static_cast<int>(sent % 256);
}

bool Dos::PrinterLine(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  return printer_->send(line) == line.size();
}

bool Dos::PrinterEndJob() { return printer_->endJob(); }

}  // namespace ks

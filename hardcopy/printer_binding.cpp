/*
 * Holds the run's one printer binding and fills it from a printer module loaded as a shared
 * library. The module's entry symbol is given the host's services and fills an entry record, which
 * BindPrinter keeps only when it is complete. CallPrinter dispatches by entry index and turns a
 * null entry into an empty result.
 */
#include "hardcopy/printer_binding.h"

#include <dlfcn.h>

#include <cstring>
#include <string>

#include "host/data_paths.h"
#include "host/dos_files.h"
#include "host/printer.h"

namespace hardcopy {
namespace {

bool HostPath(const char* dos_name, char* out, std::size_t out_size) {
  const std::string path = host::HostPathOf(dos_name);
  // The path and its terminating zero must both fit, so a 64-byte buffer takes at most 63
  // characters.
  if (path.size() + 1 > out_size) return false;
  std::memcpy(out, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace

PrinterBinding& Printer() {
  static PrinterBinding binding;
  return binding;
}

printer::PrinterHostServices PrinterServicesOfHost() {
  printer::PrinterHostServices services;
  services.host_path = HostPath;
  services.write_to_printer = host::WriteToPrinter;
  return services;
}

void ResetPrinter() { Printer() = PrinterBinding{}; }

void BindPrinter(const printer::PrinterEntryRecord& record) {
  PrinterBinding& binding = Printer();
  binding.entries = record.entries;
  binding.settings = record.settings;
  binding.drawing = record.drawing;
  bool complete = record.settings != nullptr && record.drawing != nullptr;
  // Entry 0 is not checked; every other entry must be set.
  for (std::size_t i = 1; i < record.entries.size(); ++i) complete &= record.entries[i] != nullptr;
  binding.PrinterPresent = complete;
  // An incomplete record leaves nothing bound, so no entry of it can be called.
  if (!complete) ResetPrinter();
}

bool LoadPrinterModule(std::string_view dos_path) {
  ResetPrinter();
  const auto path = host::FindDataFile(dos_path);
  if (!path) return false;
  // The module stays loaded for the whole run.
  void* module = ::dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) return false;
  auto entry = reinterpret_cast<printer::PrinterEntryFunction>(
      ::dlsym(module, printer::kPrinterEntrySymbol));
  if (entry == nullptr) {
    ::dlclose(module);
    return false;
  }
  const printer::PrinterHostServices services = PrinterServicesOfHost();
  printer::PrinterEntryRecord record;
  entry(&record, &services);
  BindPrinter(record);
  return Printer().PrinterPresent;
}

printer::PrinterResult CallPrinter(printer::PrinterEntryIndex entry, std::uint16_t bx) {
  const printer::PrinterEntry call = Printer().entries[static_cast<std::size_t>(entry)];
  if (call == nullptr) return {};
  return call(bx);
}

}  // namespace hardcopy

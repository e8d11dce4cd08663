#pragma once
// The text of a crash report and the form that uploads it. A fault arrives as a signal; it is
// named after the exception it stands for, placed in its module (segment number and offset of
// the loaded ELF segment holding it), followed by the call stack, the registers, the system and
// the application's own description. A map file of the kind the report readers keep beside
// the program (symbol and line-number lines by segment:offset) turns addresses into names.

#include "platform/platform_fwd.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Tulo {

// One fault as the signal handler saw it.
struct CrashFault {
    int signal = 0;
    int code = 0;                         // si_code
    std::uintptr_t address = 0;           // where the fault happened (the program counter)
    std::uint32_t thread = 0;
    std::vector<std::uintptr_t> frames;   // return addresses, innermost first
    std::string registers;                // the register lines, already formatted
};

// Fills a fault from what the signal handler saved: the frames from the faulting instruction on
// (at most 64), the registers of its context.
[[nodiscard]] CrashFault CaptureCrashFault(const platform::CrashSnapshot& snapshot);

// The exception code a fault stands for and its name; empty name for an unnamed one.
struct ExceptionKind {
    std::uint32_t code = 0;
    const char* name = "";
};
[[nodiscard]] ExceptionKind ExceptionKindOf(int signal, int code);

// Section (1-based index of the loaded segment) and offset of a code address in its module.
struct LogicalAddress {
    bool found = false;
    std::string modulePath;
    std::uint32_t section = 0;
    std::uintptr_t offset = 0;
};
[[nodiscard]] LogicalAddress GetLogicalAddress(std::uintptr_t address);
[[nodiscard]] std::string ModuleFileName(const std::string& path);

// The report up to the system lines: exception line, module, logical address, call stack and
// registers; title receives "Exception at SSSS:OOOOOOOO".
[[nodiscard]] std::string DescribeCrash(const CrashFault& fault, std::string& title);
// "Kernel Ver: ..." for the running system.
[[nodiscard]] std::string GetSystemInfo();

// Replaces every "SSSS:OOOOOOOO" of the report that a symbol of the map covers by the symbol's
// name (+0x distance), with the source line when the map has one.
[[nodiscard]] std::string AnnotateFromMapFile(const std::string& report, const std::vector<std::string>& mapLines);

// The upload: a multipart form post of the report to "/vantel_error.php" at the address.
struct CrashReportForm {
    std::string address;
    std::map<std::string, std::string> extraFields;
    std::string product;
    std::string version;
    std::string userText;
    std::string title;
    std::string report;
    bool attach = false;
    std::string attachment;  // the attached file's bytes
};
[[nodiscard]] std::string BuildCrashReportRequest(const CrashReportForm& form);

}  // namespace Tulo

/*
 * Turns the snapshot of a crash into a readable report and wraps a report in an HTTP request.
 * CaptureCrashFault copies the signal, the addresses and the registers; DescribeCrash names the
 * exception and resolves the addresses through GetLogicalAddress. AnnotateFromMapFile works on the
 * finished text alone and replaces section and offset pairs with symbols and source lines from a
 * map file. It finds the pairs by the shape DescribeCrash writes, four and eight hexadecimal
 * digits around a colon, so the two must change together. BuildCrashReportRequest only builds the
 * request text; sending it is the caller's part.
 */
#include "framework/crash/crash_report.h"

#include "platform/call_frames.h"
#include "platform/crash_signals.h"

#include <dlfcn.h>
#include <link.h>
#include <signal.h>
#include <sys/utsname.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

namespace Tulo {

namespace {

constexpr std::size_t kLargestFrames = 64;
// Separates the parts of the form, so this text must not occur inside a value that is sent.
const char* const kBoundary = "---------------------------7d3e1f30eec";

// Upper-case hexadecimal, at least `width` digits.
std::string Hex(std::uint64_t value, int width)
{
    // The lowest digit comes out first, hence the insertion at the front, and the do loop gives
    // zero one digit. The width only pads: 0x1F with width 4 is "001F", while a longer number
    // keeps all its digits.
    std::string text;
    do {
        text.insert(text.begin(), "0123456789ABCDEF"[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text;
}

// dl_iterate_phdr passes its callback a single pointer, so the address sought and the place for
// the answer travel together.
struct SegmentSearch {
    std::uintptr_t address = 0;
    LogicalAddress* result = nullptr;
};

// Called once for each loaded module; returning 1 stops the walk and 0 goes on to the next module.
int FindSegment(dl_phdr_info* info, std::size_t, void* data)
{
    auto* search = static_cast<SegmentSearch*>(data);
    // Counts loadable segments only, from 1 and anew for each module; this count is the section
    // number in the report.
    std::uint32_t loadIndex = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD)
            continue;
        ++loadIndex;
        // The header's address is relative to where the module was loaded. With a load address of
        // 0x7000 and a segment at 0x1000, start is 0x8000 and address 0x8234 gives offset 0x234.
        const std::uintptr_t start = info->dlpi_addr + header.p_vaddr;
        // A segment can take more memory than it has bytes in the file, as zero-filled data does.
        const std::uintptr_t size = std::max(header.p_memsz, header.p_filesz);
        if (search->address >= start && search->address <= start + size) {
            search->result->found = true;
            search->result->section = loadIndex;
            search->result->offset = search->address - start;
            return 1;
        }
    }
    return 0;
}

// The whole text must be digits; an empty text or a trailing character fails. After a failure the
// value may still hold the digits read before the bad character, so callers must check the answer
// first.
bool ParseHex(std::string_view text, std::uint64_t& value)
{
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return parsed.ec == std::errc() && parsed.ptr == text.data() + text.size();
}

bool ParseDecimal(std::string_view text, int& value)
{
    // from_chars does not skip blanks, and the line numbers are padded on the left to fill their
    // column.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    return parsed.ec == std::errc() && parsed.ptr == text.data() + text.size();
}

std::string ToLower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

// Translates a POSIX signal and its code into the matching Windows exception code and name.
// DescribeCrash relies on the name never being null; an empty one means that there is no match.
ExceptionKind ExceptionKindOf(int signal, int code)
{
    switch (signal) {
    case SIGSEGV: return {0xC0000005, "Access Violation"};
    case SIGBUS: return code == BUS_ADRALN ? ExceptionKind{0x80000002, "Data Type Misalignment"} : ExceptionKind{0xC0000006, "In Page Error"};
    case SIGILL: return code == ILL_PRVOPC ? ExceptionKind{0xC0000096, "Privileged Instruction"} : ExceptionKind{0xC000001D, "Illegal Instruction"};
    case SIGTRAP: return {0x80000003, "Breakpoint"};
    case SIGINT: return {0xC000013A, "Ctrl+C Exit"};
    // This signal covers integer and floating-point faults alike, so only the code tells them
    // apart.
    case SIGFPE:
        switch (code) {
        case FPE_INTDIV: return {0xC0000094, "Integer Divide by Zero"};
        case FPE_INTOVF: return {0xC0000095, "Integer Overflow"};
        case FPE_FLTDIV: return {0xC000008E, "Divide by Zero"};
        case FPE_FLTOVF: return {0xC0000091, "Float Overflow"};
        case FPE_FLTUND: return {0xC0000093, "Float Underflow"};
        case FPE_FLTRES: return {0xC000008F, "Float Inexact Result"};
        case FPE_FLTINV: return {0xC0000090, "Float Invalid Operation"};
        case FPE_FLTSUB: return {0xC000008C, "Array Bounds Exceeded"};
        default: return {0xC0000094, "Integer Divide by Zero"};  // the usual one: float traps are masked
        }
    // SIGABRT is 6 on Linux, for example, and gives 0xE0000006, which DescribeCrash prints as an
    // unknown exception.
    default:
        // No exception stands for it (an abort, for one): the signal number marks it.
        return {0xE0000000u | static_cast<std::uint32_t>(signal), ""};
    }
}

CrashFault CaptureCrashFault(const platform::CrashSnapshot& snapshot)
{
    CrashFault fault;
    fault.signal = snapshot.signal;
    fault.code = snapshot.code;
    fault.thread = snapshot.thread;
    const void* context = snapshot.context;
    fault.address = reinterpret_cast<std::uintptr_t>(platform::program_counter_of(context));
    // The handler's own frames lie below the faulting instruction: the stack starts there.
    void* const* begin = snapshot.frames;
    void* const* end = snapshot.frames + snapshot.frame_count;
    // If the faulting address is among the frames, those before it are dropped; otherwise all are
    // kept. Address 0, as after a call through a null pointer, is not searched for.
    if (void* const* at = std::find(begin, end, reinterpret_cast<void*>(fault.address)); fault.address != 0 && at != end)
        begin = at;
    // The limit counts from the chosen start, so dropped handler frames take no room from the
    // useful ones.
    for (void* const* frame = begin; frame != end && fault.frames.size() < kLargestFrames; ++frame)
        fault.frames.push_back(reinterpret_cast<std::uintptr_t>(*frame));
#if defined(__x86_64__)
    // Without a context the register text stays empty and DescribeCrash leaves that block out.
    if (context) {
        const auto& r = static_cast<const ucontext_t*>(context)->uc_mcontext.gregs;
        const auto g = [&](int i) { return Hex(static_cast<std::uintptr_t>(r[i]), 16); };
        fault.registers = "RAX:" + g(REG_RAX) + " RBX:" + g(REG_RBX) + " RCX:" + g(REG_RCX) + " RDX:" + g(REG_RDX) +
                          "\r\nRSI:" + g(REG_RSI) + " RDI:" + g(REG_RDI) + " R8:" + g(REG_R8) + " R9:" + g(REG_R9) +
                          "\r\nRIP:" + g(REG_RIP) + " RSP:" + g(REG_RSP) + "  RBP:" + g(REG_RBP) + "\r\n" +
                          "CSGSFS:" + g(REG_CSGSFS) + "\r\nFlags:" + Hex(static_cast<std::uintptr_t>(r[REG_EFL]), 8) + "\r\n";
    }
#endif
    return fault;
}

std::string ModuleFileName(const std::string& path)
{
    // Both kinds of slash end a directory; a path without either is returned whole.
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// dladdr finds the module that holds the address, then the walk over the program headers finds the
// segment and offset. If dladdr knows no module, the result keeps its default values.
LogicalAddress GetLogicalAddress(std::uintptr_t address)
{
    LogicalAddress result;
    Dl_info info{};
    if (address == 0 || dladdr(reinterpret_cast<void*>(address), &info) == 0 || !info.dli_fname)
        return result;
    result.modulePath = info.dli_fname;
    SegmentSearch search{address, &result};
    // FindSegment writes into result through the pointer in search, and the call is finished
    // before result is returned.
    dl_iterate_phdr(&FindSegment, &search);
    return result;
}

// Returns the report and sets title to a short form with the same section and offset as the
// report's head.
std::string DescribeCrash(const CrashFault& fault, std::string& title)
{
    const ExceptionKind kind = ExceptionKindOf(fault.signal, fault.code);
    // The exception code is in lower case and the addresses in upper case. The width of 8 is a
    // minimum, so a longer 64-bit address is printed in full.
    const std::string tail = "(code 0x" + ToLower(Hex(kind.code, 1)) + ") at address " + Hex(fault.address, 8) +
                             " in thread " + Hex(fault.thread, 1) + "\r\n";
    std::string text = *kind.name ? std::string("Exception: ") + kind.name + " " + tail : "Unknown exception: " + tail;
    const LogicalAddress where = GetLogicalAddress(fault.address);
    text += "Module: " + ModuleFileName(where.modulePath) + "\r\n";
    text += "Logical Address: " + Hex(where.section, 4) + ":" + Hex(where.offset, 8) + "\r\n\r\n";
    title = "Exception at " + Hex(where.section, 4) + ":" + Hex(where.offset, 8);

    // One line for each frame: address, section and offset, module, and the function's name if one
    // was found.
    for (const std::uintptr_t pc : fault.frames) {
        const std::string name = platform::code_address_name(reinterpret_cast<const void*>(pc));
        const LogicalAddress frame = GetLogicalAddress(pc);
        text += Hex(pc, 8) + "  " + Hex(frame.section, 4) + ":" + Hex(frame.offset, 8) + " " +
                ModuleFileName(frame.modulePath);
        if (!name.empty())
            text += " " + name;
        text += "\r\n";
    }
    if (!fault.registers.empty())
        text += "\r\n" + fault.registers;
    return text;
}

std::string GetSystemInfo()
{
    utsname name{};
    if (uname(&name) != 0)
        return "Kernel Ver: unknown\r\n";
    return std::string("Kernel Ver: ") + name.sysname + " " + name.release + " " + name.version + " " + name.machine + "\r\n";
}

// Reads the map into two tables first, then goes through the report once and copies it with the
// known pairs replaced.
std::string AnnotateFromMapFile(const std::string& report, const std::vector<std::string>& mapLines)
{
    using Key = std::pair<std::uint32_t, std::uint64_t>;  // segment, offset
    // Ordered by segment and then offset, so that upper_bound can find the nearest entry at or
    // below an address.
    std::map<Key, std::string> symbols;
    std::map<Key, std::pair<std::string, int>> lines;
    std::string currentFile;
    for (const std::string& raw : mapLines) {
        const std::string line = raw.substr(0, 4095);  // the reader's line buffer
        std::uint64_t segment = 0, offset = 0;
        // The columns are fixed: segment in 1 to 4, colon at 5, offset in 6 to 13, a space at 20
        // and the name from 21 to the next space. The length test comes first because it keeps
        // these positions inside the line.
        if (line.size() > 22 && line[5] == ':' && ParseHex(std::string_view(line).substr(1, 4), segment) &&
            ParseHex(std::string_view(line).substr(6, 8), offset) && line[20] == ' ') {
            const std::size_t end = line.find(' ', 21);
            if (end != std::string::npos) {
                symbols[{static_cast<std::uint32_t>(segment), offset}] = line.substr(21, end - 21);
                continue;
            }
        }
        // The source path stands between the first "(" and the last ")". A heading without "("
        // clears currentFile, so the number rows under it are skipped.
        if (line.rfind("Line numbers", 0) == 0) {
            const std::size_t open = line.find('(');
            const std::size_t close = line.rfind(')');
            currentFile = open == std::string::npos
                              ? std::string()
                              : line.substr(open + 1, (close == std::string::npos || close < open ? line.size() : close) - open - 1);
            continue;
        }
        // A row holds four entries of 20 characters: line number in 0 to 5, segment in 7 to 10,
        // offset in 12 to 19. The exact length of 80 keeps every substr in range.
        if (!currentFile.empty() && line.size() == 80) {
            for (int i = 0; i < 4; ++i) {
                const std::string_view entry = std::string_view(line).substr(20 * i, 20);
                int number = 0;
                if (ParseDecimal(entry.substr(0, 6), number) && ParseHex(entry.substr(7, 4), segment) &&
                    ParseHex(entry.substr(12, 8), offset))
                    lines[{static_cast<std::uint32_t>(segment), offset}] = {currentFile, number};
            }
        }
    }

    std::string out;
    // The first position in the report that has not been written to out yet.
    std::size_t copied = 0;
    // Here p is the place of the colon; the bounds leave room for four digits before it and eight
    // after.
    for (std::size_t p = 4; p + 8 < report.size(); ++p) {
        if (report[p] != ':')
            continue;
        bool shaped = true;
        for (std::size_t i = p - 4; i < p + 9 && shaped; ++i)
            shaped = i == p || IsHex(report[i]);
        // A pair that reaches back into text already replaced is passed over, since those
        // characters are used up.
        if (!shaped || p - 4 < copied)
            continue;
        std::uint64_t segment = 0, offset = 0;
        (void)ParseHex(std::string_view(report).substr(p - 4, 4), segment);
        (void)ParseHex(std::string_view(report).substr(p + 1, 8), offset);
        const Key key{static_cast<std::uint32_t>(segment), offset};
        // upper_bound gives the first symbol beyond the address, so the one before it covers the
        // address. The test against begin must come before the step back. With no symbol in the
        // same segment the pair stays as it was.
        auto symbol = symbols.upper_bound(key);
        if (symbol == symbols.begin() || (--symbol)->first.first != key.first)
            continue;
        std::string text = symbol->second;
        // With a symbol at 0001:00000200, the pair 0001:00000234 becomes its name followed by
        // "+0x34".
        if (const std::uint64_t distance = offset - symbol->first.second; distance != 0)
            text += "+0x" + Hex(distance, 1);
        auto line = lines.upper_bound(key);
        if (line != lines.begin() && (--line)->first.first == key.first)
            text += "\r\n    " + line->second.first + " line " + std::to_string(line->second.second) + " +0x" +
                    Hex(offset - line->first.second, 1);
        // Copies the untouched text since the last replacement, then skips the 13 characters of
        // the pair.
        out.append(report, copied, p - 4 - copied);
        out += text;
        copied = p + 9;
    }
    // Adds the rest, which is the whole report when nothing was replaced.
    out.append(report, copied, std::string::npos);
    return out;
}

std::string BuildCrashReportRequest(const CrashReportForm& form)
{
    const std::string boundary = kBoundary;
    std::string body;
    // The blank line ends the part's headers, and the last line break belongs to the next
    // boundary, not to the value.
    const auto field = [&](const std::string& name, const std::string& value) {
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
    };
    for (const auto& [name, value] : form.extraFields)
        field(name, value);
    field("prod", form.product);
    field("version", form.version);
    field("usertext", form.userText);
    field("errortitle", form.title);
    field("errortext", form.report);
    // The flag alone decides: an empty attachment with attach set still gets its part.
    if (form.attach)
        body += "--" + boundary +
                "\r\nContent-Disposition: form-data; name=\"demofile\"; filename=\"corvel.dmo\"\r\n"
                "Content-Type: application/octet-stream\r\n\r\n" +
                form.attachment + "\r\n";
    // The two dashes after the boundary mark the end of the form.
    body += "--" + boundary + "--\r\n";
    // Content-Length counts the body alone, so the body must be complete before the headers are
    // put together.
    return "POST /vantel_error.php HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=" + boundary +
           "\r\nUser-Agent: Mozilla/4.0 (compatible; corvel)\r\nHost: " + form.address +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace Tulo

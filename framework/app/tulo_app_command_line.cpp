// The command line: split into name or name=value parameters and applied to the application
// (demo recording and playback, screen-saver mode, the working folder, a test crash).
#include "framework/app/tulo_app_base.h"

#include "framework/util/application_data_folder.h"
#include "framework/util/path_utils.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/text.h"

#include <climits>
#include <csignal>
#include <cstdlib>
#include <set>
#include <utility>

namespace Tulo {

namespace {

// The process's arguments as one command line, arguments with spaces in double quotes.
std::string SystemCommandLine()
{
    platform::File file;
    // The kernel lists the arguments here, each ended by a zero byte. When the file can't be
    // opened the line stays empty, and the program runs as if started without parameters.
    if (!file.open("/proc/self/cmdline", platform::File::in | platform::File::binary))
        return {};
    std::string bytes;
    char buffer[4096];
    // Read in chunks until nothing more comes, as files under /proc report no usable size
    // beforehand.
    for (std::int64_t got; (got = file.read(buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(got));
    std::string line;
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t end = bytes.find('\0', start);
        if (end == std::string::npos)
            end = bytes.size();
        const std::string argument = bytes.substr(start, end - start);
        if (!line.empty())
            line += ' ';
        // Quotes keep an argument with spaces in one piece for ParseCommandLineWords, and keep an
        // empty one visible as a pair of quotes.
        line += argument.find(' ') != std::string::npos || argument.empty() ? '"' + argument + '"' : argument;
        start = end + 1;
    }
    return line;
}

// A decimal integer as the C library's atoi reads it, kept within 32 bits.
int DecimalValue(const std::string& text)
{
    // Text without leading digits gives 0, which the callers below take as "no number given".
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

bool IsAbsoluteName(const std::string& name)
{
    if (!name.empty() && name[0] == '/')  // a Linux absolute path
        return true;
    return name.size() >= 2 && (name[1] == ':' || (name.size() >= 3 && name[2] == '\\'));
}

// The folder and the name are joined as they are, with no separator added between them.
std::string MadeAbsolute(const std::string& name)
{
    return IsAbsoluteName(name) ? name : ApplicationDataFolder() + name;
}

}  // namespace

// Takes effect at the next ReadCommandLine. An empty text makes that call fall back to the
// process's own arguments.
void AppSettings::GiveCommandLine(std::string commandLine)
{
    mProcessCommandLine = std::move(commandLine);
    mApp.Product().mCommandLineRead = false;
}

void AppSettings::ReadCommandLine()
{
    std::string line = mProcessCommandLine.empty() ? SystemCommandLine() : mProcessCommandLine;
    std::size_t start = 0;
    bool skip = false;
    // A quoted program name may hold spaces, so the search for the first parameter starts behind
    // its closing quote: in "/opt/my game" -play the quote closes at 13 and the space found is at
    // 14, leaving -play.
    if (!line.empty() && line[0] == '"') {
        const std::size_t close = line.find('"', 1);
        if (close == std::string::npos)
            skip = true;  // the program's name never ends: nothing follows it
        else
            start = close + 1;
    }
    if (!skip) {
        const std::size_t space = line.find(' ', start);
        if (space != std::string::npos)
            ParseCommandLineWords(line.substr(space + 1));
    }
    mApp.Product().mCommandLineRead = true;
}

// Gathers characters into the name, and after '=' into the value, until a space outside quotes, a
// closing quote or the end of the text. For -recnum=3 -play it applies "-recnum" with "3", then
// "-play" with an empty value.
void AppSettings::ParseCommandLineWords(const std::string& text)
{
    bool quoted = false, inValue = false;
    std::string name, value;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        bool ends = false;
        if (c == '"') {
            quoted = !quoted;
            ends = !quoted;
        } else if (c == ' ' && !quoted) {
            ends = true;
        } else if (c == '=') {
            inValue = true;
        } else {
            (inValue ? value : name) += c;
        }
        // The last character has been gathered by now, so a final parameter needs no space behind
        // it and a quote left open still ends here.
        if (i + 1 == text.size())
            ends = true;
        // An empty name applies nothing and keeps what was gathered for the next parameter.
        if (ends && !name.empty()) {
            mApp.ApplyCommandLineParam(name, value);
            name.clear();
            value.clear();
            inValue = false;
        }
    }
}

// Parameters act in the order given: recording and playback switch each other off, so the last one
// wins, and a later -demofile replaces the file name set by -recnum. An override must handle its
// own names before calling down, because an unknown name ends the process here.
void TuloAppBase::ApplyCommandLineParam(const std::string& name, const std::string& value)
{
    if (name == "-play") {
        mDemo.SetPlayingDemo(true);
        mDemo.SetRecordingDemo(false);
    } else if (name == "-recnum") {
        int keep = DecimalValue(value);
        if (keep < 1)
            keep = 5;
        // With files 3 to 7 and keep 5, the scan deletes 3 and returns 7, so the new recording is
        // number 8 and five files remain.
        const int number = ScanDemoFiles(mDemo.Stem(), keep, true) + 1;
        mDemo.SetFileName(MadeAbsolute(mDemo.Stem() + std::to_string(number) + ".dmo"));
        mDemo.SetRecordingDemo(true);
        mDemo.SetPlayingDemo(false);
    } else if (name == "-playnum") {
        // Counts back from the highest number: with 7 the highest, 1 or no value plays 7, and 3
        // plays 5.
        int back = DecimalValue(value);
        back = back > 0 ? back - 1 : 0;
        const int number = ScanDemoFiles(mDemo.Stem(), back, false) - back;
        mDemo.SetFileName(mDemo.Stem() + std::to_string(number) + ".dmo");
        mDemo.SetPlayingDemo(true);
        mDemo.SetRecordingDemo(false);
    } else if (name == "-record") {
        mDemo.SetRecordingDemo(true);
        mDemo.SetPlayingDemo(false);
    } else if (name == "-demofile") {
        mDemo.SetFileName(MadeAbsolute(value));
    } else if (name == "-crash") {
        std::raise(SIGSEGV);  // reaches the crash handler as an access fault would
    } else if (name == "-screensaver") {
        mRunState.SetScreenSaverMode(true);
    } else if (name == "-changedir") {
        mProduct.mWorkingFolder = value;
    } else {
        ShowFatalW(mProduct.GetString("INVALID_COMMANDLINE_PARAM", u"Invalid command line parameter: ") +
                   platform::ansi_to_utf16(name));
        ExitNow(0);
    }
}

int TuloAppBase::ScanDemoFiles(const std::string& stem, int keep, bool deleteOldest)
{
    // Either slash ends the folder part; a stem without one is looked up in the current directory.
    const std::size_t slash = stem.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? std::string(".") : stem.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? stem : stem.substr(slash + 1);
    std::vector<platform::DirectoryListingEntry> entries;
    if (!platform::list_directory(folder, base + "*.dmo", entries))
        return 0;
    // Sorted and free of duplicates, so "07" and "7" count once, and the ends of the set are the
    // oldest and newest numbers.
    std::set<int> numbers;
    for (const auto& entry : entries) {
        if ((entry.attributes & platform::DirectoryListingEntry::directory) != 0)
            continue;
        // The number must stand alone between the stem and ".dmo".
        const std::string middle = entry.name.substr(base.size(), entry.name.size() - base.size() - 4);
        // One leading sign is allowed but must be followed by digits. With the stem "demo",
        // "demo12.dmo" counts as 12, while "demo.dmo" and "demo1b.dmo" are passed over.
        std::size_t digits = middle.size() > 0 && (middle[0] == '-' || middle[0] == '+') ? 1 : 0;
        if (digits >= middle.size() || middle.find_first_not_of("0123456789", digits) != std::string::npos ||
            entry.name.compare(entry.name.size() - 4, 4, ".dmo") != 0)
            continue;
        numbers.insert(DecimalValue(middle));
    }
    if (numbers.empty())
        return 0;
    // The set keeps the deleted number, so even when the only file goes the result is still its
    // number and numbering climbs on. A failed deletion is ignored.
    if (deleteOldest && static_cast<int>(numbers.size()) >= keep)
        (void)platform::remove_file(stem + std::to_string(*numbers.begin()) + ".dmo");
    return *numbers.rbegin();
}

}  // namespace Tulo

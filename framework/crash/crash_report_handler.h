#pragma once
// What the application does when the process faults: the base's crash log first, then a crash
// report (crash.txt in the current folder and the clipboard, the demo being recorded finished as
// its attachment) shown in the crash windows, which offer to upload it when a report address is
// set. Before the game window draws, the platform's message box stands in for them.

#include "framework/crash/crash_report.h"

#include <string>

namespace Tulo {

class TuloAppBase;

class CrashHandler {
public:
    // Catches the fault signals of the process (replacing the base's handler, which this one
    // calls first). False when a signal could not be caught.
    static bool Install();

    // The application a caught fault reports on (its run, product, demo and windows); null (the
    // default) for none. A fault signal carries nothing else, so the entry point names it here.
    static void ReportOn(TuloAppBase* app);

    // Where reports go ("host[:port][/path]"); empty (the default) offers no upload.
    static void SetReportAddress(const std::string& address);

    // The whole report of a fault: its description, the system, the application's description
    // (when there is one) and, when a "*.map" file lies in the current folder, symbol names.
    // Fills title.
    [[nodiscard]] static std::string BuildReport(const CrashFault& fault, std::string& title, TuloAppBase* app);

    // The handler's work after the report is built: crash.txt, the application's demo and its
    // error window (the platform's box without an application).
    static void HandleFault(const CrashFault& fault, TuloAppBase* app);

    // Uploads the report, asking through the platform's box to retry after each failure; true
    // once it was delivered. The path for a fault before the game window draws.
    static bool SubmitReport(const CrashReportForm& form);
};

// While it lives, a caught fault reports on the application (made beside it by the entry point).
class CrashReportScope {
public:
    explicit CrashReportScope(TuloAppBase& app) { CrashHandler::ReportOn(&app); }
    ~CrashReportScope() { CrashHandler::ReportOn(nullptr); }
    CrashReportScope(const CrashReportScope&) = delete;
    CrashReportScope& operator=(const CrashReportScope&) = delete;
};

}  // namespace Tulo

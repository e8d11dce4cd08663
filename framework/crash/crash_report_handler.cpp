#include "framework/crash/crash_report_handler.h"

#include "framework/crash/crash_windows.h"

#include "framework/util/buffer.h"
#include "framework/demo/demo_records.h"
#include "framework/net/http_transfer.h"
#include "framework/app/tulo_app_base.h"
#include "framework/pak/whole_file.h"

#include "base/debug/crash_handler.h"
#include "platform/crash_signals.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/text.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

namespace Tulo {

namespace {

std::string gReportAddress;
std::atomic<TuloAppBase*> gReportedApp{nullptr};

constexpr auto kPollPause = std::chrono::milliseconds(20);

void OnFault(const platform::CrashSnapshot& snapshot)
{
    kovra::write_crash_dump(&snapshot);  // the log gets its call stack first
    CrashHandler::HandleFault(CaptureCrashFault(snapshot), gReportedApp.load());
}

// The lines of the first "*.map" file in the current folder; none when there is none.
std::vector<std::string> ReadMapFile()
{
    std::vector<platform::DirectoryListingEntry> entries;
    if (!platform::list_directory(".", "*.map", entries))
        return {};
    const auto file = std::find_if(entries.begin(), entries.end(), [](const auto& e) {
        return (e.attributes & platform::DirectoryListingEntry::file) != 0;
    });
    if (file == entries.end())
        return {};
    std::ifstream in(file->name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

// "crash.txt" in the user's folder, where the player's files are; in the current folder before
// the application has named that folder.
void WriteCrashFile(const std::string& report)
{
    const std::string path = GetUserDataFolder() + "crash.txt";
    if (std::FILE* file = std::fopen(path.c_str(), "w")) {
        std::fwrite(report.data(), 1, report.size(), file);
        std::fputc('\n', file);
        std::fclose(file);
    }
}

}  // namespace

bool CrashHandler::Install()
{
    return platform::install_crash_signal_handler(&OnFault);
}

void CrashHandler::ReportOn(TuloAppBase* app) { gReportedApp = app; }

void CrashHandler::SetReportAddress(const std::string& address) { gReportAddress = address; }

std::string CrashHandler::BuildReport(const CrashFault& fault, std::string& title, TuloAppBase* app)
{
    std::string report = DescribeCrash(fault, title);
    report += "\r\n" + GetSystemInfo();
    if (app)
        if (const std::string run = app->DescribeRun(); !run.empty())
            report += "\r\n" + run;
    if (const std::vector<std::string> map = ReadMapFile(); !map.empty())
        report = AnnotateFromMapFile(report, map);
    return report;
}

void CrashHandler::HandleFault(const CrashFault& fault, TuloAppBase* app)
{
    // What needs none of the application's locks comes first: the report and the demo are on
    // the disk before the window, the sound and the clipboard are touched, whose locks the
    // faulting thread may hold (a report stuck on one is given up by the signal handler).
    CrashReportForm form;
    form.report = BuildReport(fault, form.title, app);
    WriteCrashFile(form.report);
    platform::crash_report_progress();

    std::string attachment;
    if (app) {
        if (app->Demo().RecordingDemo()) {
            app->Demo().BeginDemoRecord();
            app->Demo().Stream().PutBits(0, 1);
            app->Demo().Stream().PutBits(kDemoFiller, 5);
            app->Demo().SaveDemoFile();
            attachment = app->Demo().FileName();
            form.attach = true;
        }
        if (const std::string extra = app->GetCrashAttachmentFile(); !extra.empty()) {
            attachment = extra;
            form.attach = true;
        }
        form.product = app->Product().mProductName;
        form.version = app->Product().mProductVersion;
        app->AddCrashReportFields(form.extraFields);
        platform::crash_report_progress();
        app->HideAndSilence();
        app->PutClipboardText(platform::ansi_to_utf16(form.report));  // skipped during demo playback
        app->Demo().StopRecordingAndPlaying();
    }
    platform::crash_report_progress();

    const bool canSend = !gReportAddress.empty() && app;
    if (canSend) {
        form.address = gReportAddress;
        Buffer bytes;
        if (form.attach && ReadWholeFile(attachment, bytes) && bytes.Data())
            form.attachment.assign(reinterpret_cast<const char*>(bytes.Data()), static_cast<std::size_t>(bytes.ByteLength()));
    }
    // The windows run the game window's widgets: only on the thread that owns them and only
    // when that thread is the one that faulted (so it stands still). A fault signal is reported
    // from the platform's reporter thread, which never owns them.
    const bool onMainThread = app && (app->RunState().MainThreadId() == 0 || static_cast<std::uint32_t>(::gettid()) == app->RunState().MainThreadId());
    if (app && app->Dialogs().CanShowOwnDialogs() && onMainThread && (app->RunState().MainThreadId() == 0 || fault.thread == app->RunState().MainThreadId())) {
        CrashWindows windows(*app);
        (void)windows.Run(form, canSend);
        return;
    }

    // Before the game window draws, or off its thread: the platform's box, and the upload
    // watched from here. The box waits for the user as long as the user takes.
    const std::string text = "An unexpected error has occured!\r\n\r\n" + form.report +
                             (canSend ? "\r\nSend Report?" : "");
    platform::crash_report_waiting_for_user(true);
    const int answer = platform::message_box(text.c_str(), "Fatal Error!",
                                             platform::mb_iconerror | (canSend ? platform::mb_yesno : platform::mb_ok));
    platform::crash_report_waiting_for_user(false);
    if (canSend && answer == platform::id_yes)
        (void)SubmitReport(form);
}

bool CrashHandler::SubmitReport(const CrashReportForm& form)
{
    const std::string request = BuildCrashReportRequest(form);
    HTTPTransfer transfer;
    for (;;) {
        transfer.BeginTransfer(form.address, request);
        std::int32_t result = HTTPTransfer::kInProgress;
        while ((result = transfer.TransferResult()) == HTTPTransfer::kInProgress) {
            platform::crash_report_progress();
            std::this_thread::sleep_for(kPollPause);
        }
        if (result == HTTPTransfer::kFinished)
            return true;
        if (result == HTTPTransfer::kAborted)
            return false;
        transfer.ClearTransfer();
        platform::crash_report_waiting_for_user(true);
        const int again = platform::message_box("Failed to connect to server.", "Connection Failed", platform::mb_retrycancel);
        platform::crash_report_waiting_for_user(false);
        if (again != platform::id_retry)
            return false;
    }
}

}  // namespace Tulo

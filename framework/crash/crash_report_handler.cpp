#include "framework/crash/crash_report_handler.h"

#include "framework/crash/crash_windows.h"

#include "framework/util/buffer.h"
#include "framework/demo/demo_records.h"
#include "framework/net/http_transfer.h"
#include "framework/app/tulo_app_base.h"
#include "framework/pak/whole_file.h"

#include "base/crash_handler.h"
#include "platform/call_frames.h"
#include "platform/crash_signals.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/text.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

namespace Tulo {

namespace {

std::string gReportAddress;

constexpr auto kPollPause = std::chrono::milliseconds(20);

void OnFault(int signal, const void* context)
{
    kovra::write_crash_dump(context);  // the log gets its call stack first
    CrashHandler::HandleFault(CaptureCrashFault(signal, context));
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

void WriteCrashFile(const std::string& report)
{
    if (std::FILE* file = std::fopen("crash.txt", "w")) {
        std::fwrite(report.data(), 1, report.size(), file);
        std::fputc('\n', file);
        std::fclose(file);
    }
}

}  // namespace

bool CrashHandler::Install()
{
    platform::prepare_call_frames();
    return platform::install_crash_signal_handler(&OnFault);
}

void CrashHandler::SetReportAddress(const std::string& address) { gReportAddress = address; }

const std::string& CrashHandler::ReportAddress() { return gReportAddress; }

std::string CrashHandler::BuildReport(const CrashFault& fault, std::string& title)
{
    std::string report = DescribeCrash(fault, title);
    report += "\r\n" + GetSystemInfo();
    if (TuloAppBase* app = gTuloAppBase)
        if (const std::string run = app->DescribeRun(); !run.empty())
            report += "\r\n" + run;
    if (const std::vector<std::string> map = ReadMapFile(); !map.empty())
        report = AnnotateFromMapFile(report, map);
    return report;
}

void CrashHandler::HandleFault(const CrashFault& fault)
{
    TuloAppBase* app = gTuloAppBase;
    if (app)
        app->HideAndSilence();
    CrashReportForm form;
    form.report = BuildReport(fault, form.title);
    if (app)
        app->PutClipboardText(platform::ansi_to_utf16(form.report));  // skipped during demo playback
    WriteCrashFile(form.report);

    std::string attachment;
    if (app) {
        if (app->mRecordingDemo) {
            app->BeginDemoRecord();
            app->mDemo.mBuffer.PutBits(0, 1);
            app->mDemo.mBuffer.PutBits(kDemoFiller, 5);
            app->SaveDemoFile();
            attachment = app->mDemo.mFileName;
            form.attach = true;
        }
        if (const std::string extra = app->GetCrashAttachmentFile(); !extra.empty()) {
            attachment = extra;
            form.attach = true;
        }
        app->mRecordingDemo = false;
        app->mPlayingDemo = false;
        form.product = app->mProductName;
        form.version = app->mProductVersion;
        app->AddCrashReportFields(form.extraFields);
    }

    const bool canSend = !gReportAddress.empty() && app;
    if (canSend) {
        form.address = gReportAddress;
        Buffer bytes;
        if (form.attach && ReadWholeFile(attachment, bytes) && bytes.Data())
            form.attachment.assign(reinterpret_cast<const char*>(bytes.Data()), static_cast<std::size_t>(bytes.ByteLength()));
    }
    // The windows run the game window's widgets: only from the thread that owns them, as the
    // main thread may still be running them when another thread faulted.
    if (app && app->CanShowOwnDialogs() && (app->mMainThreadId == 0 || fault.thread == app->mMainThreadId)) {
        CrashWindows windows(*app);
        (void)windows.Run(form, canSend);
        return;
    }

    // Before the game window draws, or off its thread: the platform's box, and the upload
    // watched from here.
    const std::string text = "An unexpected error has occured!\r\n\r\n" + form.report +
                             (canSend ? "\r\nSend Report?" : "");
    const int answer = platform::message_box(text.c_str(), "Fatal Error!",
                                             platform::mb_iconerror | (canSend ? platform::mb_yesno : platform::mb_ok));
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
        while ((result = transfer.TransferResult()) == HTTPTransfer::kInProgress)
            std::this_thread::sleep_for(kPollPause);
        if (result == HTTPTransfer::kFinished)
            return true;
        if (result == HTTPTransfer::kAborted)
            return false;
        transfer.ClearTransfer();
        if (platform::message_box("Failed to connect to server.", "Connection Failed", platform::mb_retrycancel) !=
            platform::id_retry)
            return false;
    }
}

}  // namespace Tulo

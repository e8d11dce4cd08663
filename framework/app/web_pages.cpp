// Web pages opened in the user's browser, and the watch that decides whether the browser came
// up: the application losing the activation while a page opens means it did.
#include "framework/app/tulo_app_base.h"

#include "framework/util/debug_output.h"
#include "platform/web_browser.h"

namespace Tulo {

namespace {
constexpr std::uint32_t kQuietBeforeWatch = 5000;  // after a stall of the timer
constexpr std::uint32_t kOpenedAfter = 8001;       // inactive this long: the page opened
constexpr std::uint32_t kFailedAfter = 12000;      // still active after this long: it did not
}  // namespace

bool AppDialogs::OpenWebPage(const std::string& url, bool closeAfter)
{
    if (mOpeningWebPage && url == mWebPageURL)
        return true;
    // Addresses come from data and servers: only web pages, never a program or a local file.
    if (!platform::is_web_address(url)) {
        OutputDebugText("web page refused (not an http or https address): " + url + "\r\n");
        return false;
    }
    mCloseAfterWebPage = closeAfter;
    mOpeningWebPage = true;
    mWebPageURL = url;
    mWebPageTick = mApp.Now();
    if (mApp.Services().windows->open_url(url))
        return true;
    mApp.OnWebPageFailed(url);
    return false;
}

void TuloAppBase::OnWebPageFailed(const std::string& url)
{
    mDialogs.SetOpeningWebPage(false);
}

void TuloAppBase::OnWebPageOpened(const std::string& url)
{
    mDialogs.SetOpeningWebPage(false);
    if (mDialogs.CloseAfterWebPage())
        CloseDown();
}

void TuloAppBase::CheckWebPage(std::uint32_t now)
{
    if (!mDialogs.OpeningWebPage() || now - mTiming.LastStallTick() <= kQuietBeforeWatch)
        return;
    const std::uint32_t since = now - mDialogs.WebPageTick();
    if (since >= kOpenedAfter && !mWindowState.Active())
        OnWebPageOpened(mDialogs.WebPageURL());
    else if (since > kFailedAfter && mWindowState.Active())
        OnWebPageFailed(mDialogs.WebPageURL());
}

}  // namespace Tulo

#pragma once
// The application's dialogs by id (owned once attached) in the order they were attached, whether
// one of its own boxes runs, and the web page it waits on. Owned by the application.

#include <cstdint>
#include <list>
#include <map>
#include <string>

namespace Tulo {

class Dialog;

struct AppDialogs {
    std::map<std::int32_t, Dialog*> mDialogMap;  // owned once attached
    std::list<Dialog*> mDialogOrder;
    bool mInSystemPopup = false;

    // web pages
    bool mOpeningWebPage = false;
    bool mCloseAfterWebPage = false;
    std::string mWebPageURL;
    std::uint32_t mWebPageTick = 0;
};

}  // namespace Tulo

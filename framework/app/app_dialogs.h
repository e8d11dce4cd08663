#pragma once
// The application's dialogs by id (owned once attached) in the order they were attached, its own
// modal boxes and whether one runs, and the web page it waits on. Owned by the application.

#include "platform/message_box.h"

#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace Tulo {

namespace testing { struct AppPartsAccess; }

class Dialog;
class TuloAppBase;
class Widget;

class AppDialogs {
public:
    explicit AppDialogs(TuloAppBase& app) : mApp(app) {}
    AppDialogs(const AppDialogs&) = delete;
    AppDialogs& operator=(const AppDialogs&) = delete;

    [[nodiscard]] Dialog* FindDialog(int id) const;
    void AttachDialog(int id, Dialog* dialog);
    bool RemoveDialogById(int id);
    // Runs a modal dialog of the application's own (message boxes, the demo's dialogs): the
    // game stands still meanwhile and the window's input goes to the dialog. The dialog's
    // result, Dialog::kNoResult when it was closed otherwise. The dialog stays the caller's;
    // focus (one of its children) gets the keyboard.
    int RunPopupDialog(Dialog* dialog, Widget* focus = nullptr);
    // Whether the game window draws, so that boxes can be the application's own.
    [[nodiscard]] bool CanShowOwnDialogs() const;
    // From now until the application is gone, the process-wide message box that the layers
    // below call (platform::message_box) is the application's ShowMessageBoxW.
    void TakeOverMessageBoxes();
    [[nodiscard]] bool TookOverMessageBoxes() const { return mPreviousBoxHandler.has_value(); }
    // Gives the process-wide message box back to what it was before TakeOverMessageBoxes.
    void GiveBackMessageBoxes();
    // Hands an http or https address to the user's browser; false when it was refused or could
    // not be handed on. closeAfter: the program closes once the page has opened.
    bool OpenWebPage(const std::string& url, bool closeAfter);

    [[nodiscard]] int DialogCount() const { return static_cast<int>(mDialogOrder.size()); }
    // Takes the dialog of the id out of the map and the order (still attached to the widgets);
    // null when there is none.
    Dialog* DetachDialog(int id);
    // Takes every dialog out, in the order they were attached; they become the caller's.
    [[nodiscard]] std::list<Dialog*> TakeAllDialogs();
    // One of the application's own modal boxes runs.
    [[nodiscard]] bool InSystemPopup() const { return mInSystemPopup; }
    // The web page handed to the browser and not yet seen opened (or failed).
    [[nodiscard]] bool OpeningWebPage() const { return mOpeningWebPage; }
    [[nodiscard]] bool CloseAfterWebPage() const { return mCloseAfterWebPage; }
    [[nodiscard]] const std::string& WebPageURL() const { return mWebPageURL; }
    [[nodiscard]] std::uint32_t WebPageTick() const { return mWebPageTick; }

private:
    // Only the application changes these, as it runs.
    friend class TuloAppBase;
    friend struct testing::AppPartsAccess;
    void SetOpeningWebPage(bool value) { mOpeningWebPage = value; }
    void SetWebPageURL(std::string url) { mWebPageURL = std::move(url); }
    void SetInSystemPopup(bool value) { mInSystemPopup = value; }

    std::map<std::int32_t, Dialog*> mDialogMap;  // owned once attached
    std::list<Dialog*> mDialogOrder;
    bool mInSystemPopup = false;

    // web pages
    bool mOpeningWebPage = false;
    bool mCloseAfterWebPage = false;
    std::string mWebPageURL;
    std::uint32_t mWebPageTick = 0;
    std::optional<platform::MessageBoxHandler> mPreviousBoxHandler;

    TuloAppBase& mApp;
};

}  // namespace Tulo

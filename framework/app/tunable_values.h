#pragma once
// Live-tweakable constants, a developer aid: a constant written in the source as
//   const float speed = TULO_M(2.5f);
// takes the value written in its source file again whenever the developer presses Alt+R (with
// the developer keys on), without a rebuild. Each marked use registers its site (file and line)
// on first use in an explicit table; the reload re-parses every file that has registered sites
// and stores the value found after the marker on that line. One marked use per source line.

#include <cstdint>
#include <functional>
#include <string>

namespace Tulo {

struct TunableValue {
    enum Kind { kNone, kInteger, kFloating, kText };
    bool mValid = false;  // a value has been read from the source
    Kind mKind = kNone;   // which parser read it, so that a float written "3" reads as 3.0
    std::int32_t mInt = 0;
    double mDouble = 0.0;
    std::string mText;
};

// Where a marked constant is written. Made once per marked use (a static of the use).
struct TunableSite {
    const char* mFile = nullptr;
    int mLine = 0;
    int mIndex = 0;
    TunableValue* mValue = nullptr;  // null until registered; the entry is never freed
};

// Files the site under its file and line and gives it a value entry (mValid false).
TunableValue* RegisterTunableSite(TunableSite& site);

// How the reload reports: text, caption and whether it is an error (else a warning).
using TunableReport = std::function<void(const std::string& text, const std::string& caption, bool error)>;
// Re-reads every marked constant from its source file. True when some file changed since the
// previous reload (the first compares with the program file's time); otherwise, and on any
// error (the values stored before it stay), reports and answers false. Without a reporter the
// application's message box (or the log, without an application) is used.
bool ReloadTunableValues(const TunableReport& report = {});
// Forgets every registered site and the time of the last reload (tests).
void ResetTunableValues();

// The built value until a reload found one in the source.
[[nodiscard]] std::int32_t TunedValue(std::int32_t built, TunableSite& site);
[[nodiscard]] float TunedValue(float built, TunableSite& site);
[[nodiscard]] double TunedValue(double built, TunableSite& site);
[[nodiscard]] const char* TunedValue(const char* built, TunableSite& site);

}  // namespace Tulo

// The marker: "M(" after an underscore is what the reload looks for.
#define TULO_M(value)                                                                                              \
    (::Tulo::TunedValue((value), []() -> ::Tulo::TunableSite& {                                                    \
        static ::Tulo::TunableSite site{__FILE__, __LINE__, 0, nullptr};                                          \
        return site;                                                                                               \
    }()))

#pragma once
// The record kinds of a demo's record stream. Every record starts with a 4-bit update delta,
// a kind bit (1 short, 0 long) and its id (1 bit short, 5 bits long).

#include <cstdint>

namespace Tulo {

constexpr std::uint32_t kDemoSignature = 0x42BEEF78;
constexpr std::uint32_t kDemoFormatVersion = 2;
constexpr std::uint32_t kDemoOldestFormatVersion = 1;  // without the marker block
constexpr int kDemoLargestDelta = 15;

enum DemoShortRecord : std::int32_t { kDemoMouseMoveBy = 0, kDemoMouseButton = 1 };

enum DemoLongRecord : std::int32_t {
    kDemoMouseMoveTo = 0,
    kDemoActivation = 1,
    kDemoMinimized = 2,
    kDemoKeyDown = 3,
    kDemoKeyUp = 4,
    kDemoCharacter = 5,
    kDemoClose = 6,
    kDemoMouseEntered = 7,
    kDemoMouseLeft = 8,
    kDemoLoadingDone = 9,
    kDemoRegistryRead = 11,
    kDemoRegistryWrite = 12,
    kDemoFileRead = 15,
    kDemoHttpResult = 17,
    kDemoSyncData = 18,
    kDemoMouseWheel = 21,
    kDemoDisplayMode = 23,
    kDemoFiller = 31,
};

}  // namespace Tulo

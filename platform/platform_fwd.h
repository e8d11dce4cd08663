#pragma once
// The classes of the platform layer that headers of this layer and the layers above point to
// without their definitions: one list, included where a header only names them.

namespace platform {
class AudioDevice;
class AudioSystem;
class Clock;
struct CrashSnapshot;
class Direct3DDevice;
struct DisplayServices;
class DynamicLibrary;
class HeadlessAudio;
struct HeadlessServices;
class HeadlessWindowSystem;
class NamedMutex;
class RegistryStore;
class SoundBuffer;
class TcpSocket;
class WindowSystem;
}  // namespace platform

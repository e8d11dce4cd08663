// The application's settings in place of its registry key (see platform/registry_store.h):
// the typed reads and writes, and the fixed set of values loaded at start and saved at the end.
#include "framework/app/tulo_app_base.h"

#include "framework/demo/demo_records.h"

#include "base/files/save_failure.h"
#include "platform/text.h"

#include <cstring>

namespace Tulo {

std::string AppSettings::RegistryFilePath() const
{
    return platform::registry_file_path(mApp.Product().mRegistryKey);
}

platform::RegistryStore* AppSettings::Registry()
{
    if (mApp.Product().mRegistryKey.empty())
        return nullptr;
    const std::string path = RegistryFilePath();
    if (path.empty())
        return nullptr;
    if (!mRegistry || mRegistry->path() != path) {
        mRegistry = std::make_unique<platform::RegistryStore>(path);
        mRegistry->defer_writes();
    }
    return mRegistry.get();
}

void AppSettings::FlushRegistry()
{
    if (!mRegistry)
        return;
    (void)mRegistry->flush();  // a failure keeps the changes; they are tried again with the next change
    // The player's settings are saved as their files are: a failure is told, each reason once.
    const std::string& failure = mRegistry->write_failure();
    if (failure.empty())
        mToldFailure.clear();
    else if (failure != mToldFailure) {
        mToldFailure = failure;
        kovra::report_failed_save(mRegistry->path(), failure);
    }
}

bool AppSettings::WriteRegValue(const std::string& name, std::uint32_t type, const void* data, std::uint32_t length)
{
    if (mApp.Product().mRegistryKey.empty())
        return false;
    if (mApp.Demo().PlayingDemo()) {
        if (mApp.Demo().Stopped())
            return true;
        if (!mApp.Demo().TakeDemoResultRecord(kDemoRegistryWrite))
            return false;
        return mApp.Demo().Stream().TakeBits(1, false) == 1;
    }
    platform::RegistryStore* registry = Registry();
    bool written = false;
    if (registry && (data || length == 0)) {
        const auto [key, value] = platform::split_registry_name(name);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        written = registry->write(key, value, type, std::span<const std::uint8_t>(bytes, length));
    }
    if (mApp.Demo().RecordingDemo()) {
        mApp.Demo().BeginDemoRecord();
        mApp.Demo().Stream().PutBits(0, 1);
        mApp.Demo().Stream().PutBits(kDemoRegistryWrite, 5);
        mApp.Demo().Stream().PutBits(written ? 1 : 0, 1);
    }
    return written;
}

bool AppSettings::WriteRegText(const std::string& name, const std::string& text)
{
    return WriteRegValue(name, platform::reg_sz, text.data(), static_cast<std::uint32_t>(text.size()));
}

bool AppSettings::WriteRegInt(const std::string& name, std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                                   static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
    return WriteRegValue(name, platform::reg_dword, bytes, 4);
}

bool AppSettings::WriteRegFlag(const std::string& name, bool value)
{
    return WriteRegInt(name, value ? 1 : 0);
}

void AppSettings::DeleteRegValue(const std::string& name)
{
    if (platform::RegistryStore* registry = Registry()) {
        const auto [key, value] = platform::split_registry_name(name);
        registry->erase(key, value);
    }
}

bool AppSettings::ReadRegValueUser(const std::string& name, std::uint32_t* type, void* data, std::uint32_t* length)
{
    if (mApp.Product().mRegistryKey.empty() || !length)
        return false;
    if (mApp.Demo().PlayingDemo())
        return ReadRegValueFromDemo(type, data, length);
    platform::RegistryStore* registry = Registry();
    const auto [key, valueName] = platform::split_registry_name(name);
    const auto value = registry ? registry->read(key, valueName) : std::nullopt;
    bool read = false;
    if (value) {
        const auto size = static_cast<std::uint32_t>(value->data.size());
        if (type)
            *type = value->type;
        const bool fits = data && size <= *length;
        *length = size;  // the size needed, also when the buffer is too small
        read = fits || data == nullptr;  // a size query without a buffer succeeds
        if (fits && size != 0)
            std::memcpy(data, value->data.data(), size);
    }
    if (mApp.Demo().RecordingDemo()) {
        mApp.Demo().BeginDemoRecord();
        mApp.Demo().Stream().PutBits(0, 1);
        mApp.Demo().Stream().PutBits(kDemoRegistryRead, 5);
        mApp.Demo().Stream().PutBits(read ? 1 : 0, 1);
        if (read) {
            // A size query without a buffer records the value's bytes all the same: the
            // record always carries as many bytes as its length says.
            const auto size = static_cast<std::uint32_t>(value->data.size());
            mApp.Demo().Stream().PutInt32(value->type);
            mApp.Demo().Stream().PutInt32(size);
            if (size != 0)
                mApp.Demo().Stream().PutBytes(value->data.data(), size);
        }
    }
    return read;
}

bool AppSettings::ReadRegValueFromDemo(std::uint32_t* type, void* data, std::uint32_t* length)
{
    if (mApp.Demo().Stopped() || !mApp.Demo().TakeDemoResultRecord(kDemoRegistryRead))
        return false;
    if (mApp.Demo().Stream().TakeBits(1, false) != 1)
        return false;
    const auto recordedType = static_cast<std::uint32_t>(mApp.Demo().Stream().TakeInt32());
    const auto recordedLength = static_cast<std::uint32_t>(mApp.Demo().Stream().TakeInt32());
    if (type)
        *type = recordedType;
    const std::uint32_t room = *length;
    *length = recordedLength;
    const bool fits = data && recordedLength <= room;
    auto* out = static_cast<std::uint8_t*>(data);
    // A damaged demo may claim any length: never more bytes than the stream still holds (a few
    // bits left over make no byte, and taking none would not move the stream on).
    const std::uint32_t left =
        static_cast<std::uint32_t>(mApp.Demo().Stream().DataBitSize() - mApp.Demo().Stream().ReadBitPos()) / 8;
    for (std::uint32_t i = 0; i < recordedLength && i < left; ++i) {
        const std::uint8_t byte = mApp.Demo().Stream().TakeByte();  // read past when it does not fit: stay in step
        if (fits)
            out[i] = byte;
    }
    return fits || !data;  // a size query without a buffer succeeds
}

bool AppSettings::ReadRegInt(const std::string& name, std::int32_t* value)
{
    std::uint32_t type = 0;
    std::uint8_t bytes[4] = {};
    std::uint32_t length = sizeof bytes;
    if (!ReadRegValueUser(name, &type, bytes, &length) || type != platform::reg_dword || length != 4)
        return false;
    *value = static_cast<std::int32_t>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) |
                                       (static_cast<std::uint32_t>(bytes[3]) << 24));
    return true;
}

bool AppSettings::ReadRegFlag(const std::string& name, bool* value)
{
    std::int32_t v = 0;
    if (!ReadRegInt(name, &v))
        return false;
    *value = v != 0;
    return true;
}

void TuloAppBase::LoadSettings()
{
    mProduct.mSettingsRead = true;
    mProduct.mRegistryKey = platform::utf16_to_ansi(mProduct.GetString("RegistryKey", platform::ansi_to_utf16(mProduct.mRegistryKey)));
    if (mProduct.mRegistryKey.empty())
        return;
    std::int32_t v = 0;
    if (mSettings.ReadRegInt("MusicVolume", &v))
        mSoundLevels.SetMusicVolume(v / 100.0);
    if (mSettings.ReadRegInt("SfxVolume", &v))
        mSoundLevels.SetSfxVolume(v / 100.0);
    if (mSettings.ReadRegInt("Muted", &v))
        mSoundLevels.SetMuteCount(v);
    if (mSettings.ReadRegInt("ScreenMode", &v))
        mWindowState.SetWindowed(v == 0);
    if (mSettings.ReadRegInt("PreferredX", &v))
        mWindowState.SetPreferredX(v);
    if (mSettings.ReadRegInt("PreferredY", &v))
        mWindowState.SetPreferredY(v);
    if (mSettings.ReadRegInt("CustomCursors", &v))
        mDisplayModes.SetCustomCursorsEnabled(v != 0);
    bool flag = false;
    if (mSettings.ReadRegFlag("WaitForVSync", &flag))
        mTiming.SetWaitForVSync(flag);
    (void)mSettings.ReadRegInt("InProgress", &v);  // read as before; 1 means the last run did not end in order
    if (!mRunState.ScreenSaverMode())
        mSettings.WriteRegInt("InProgress", 1);
}

void TuloAppBase::SaveSettings()
{
    mSettings.WriteRegInt("MusicVolume", static_cast<std::int32_t>(mSoundLevels.MusicVolume() * 100.0));
    mSettings.WriteRegInt("SfxVolume", static_cast<std::int32_t>(mSoundLevels.SfxVolume() * 100.0));
    mSettings.WriteRegInt("Muted", mSoundLevels.MuteCount() - mSoundLevels.AutoMuteCount() >= 1 ? 1 : 0);
    mSettings.WriteRegInt("ScreenMode", mWindowState.Windowed() ? 0 : 1);
    mSettings.WriteRegInt("PreferredX", mWindowState.PreferredX());
    mSettings.WriteRegInt("PreferredY", mWindowState.PreferredY());
    mSettings.WriteRegInt("CustomCursors", mDisplayModes.CustomCursorsEnabled() ? 1 : 0);
    mSettings.WriteRegInt("InProgress", 0);
    mSettings.WriteRegFlag("WaitForVSync", mTiming.WaitForVSync());
}

}  // namespace Tulo

// Feeds arbitrary bytes to the demo file reader as a demo file, then plays its records through
// to their end as a replay does: the input records go their way to an empty widget tree, and the result records are taken by the calls that ask for them (passed-through
// values, file reads, registry reads, the display mode), in an order the input's bytes choose.
// One application serves every run; only its demo state starts afresh.

#include "framework/testing/app_parts_access.h"
#include "framework/testing/test_app.h"

#include "base/fuzz/quiet_logs.h"
#include "platform/testing/memory_file.h"

#include <cstdint>
#include <string>

namespace {

class DemoFuzzApp final : public Tulo::testing::TestApp {
public:
    using TestApp::TestApp;

    void CloseDown() override { Tulo::testing::AppPartsAccess::SetShutdown(RunState(), true); }

protected:
    void WidgetMarkAllDirty() override {}
};

struct DemoFuzzRig {
    platform::HeadlessServices headless;
    DemoFuzzApp app{headless};
    platform::testing::MemoryFile file;
};

DemoFuzzRig& rig()
{
    static DemoFuzzRig instance;
    return instance;
}

// The calls of a running program that take result records from a played demo.
void take_a_result(DemoFuzzApp& app, std::uint8_t choice)
{
    switch (choice % 5) {
    case 0: {
        std::string text;
        app.Demo().SyncDemoText(text);
        break;
    }
    case 1: {
        bool flag = false;
        app.Demo().SyncDemoFlag(flag);
        break;
    }
    case 2: {
        Tulo::Buffer blob;
        (void)app.Demo().ReadFileBlob("no/such/file", blob, false);
        break;
    }
    case 3: {
        std::int32_t value = 0;
        (void)app.Settings().ReadRegInt("MusicVolume", &value);
        break;
    }
    default:
        app.Demo().TakeDemoDisplayMode();
        break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    DemoFuzzRig& r = rig();
    DemoFuzzApp& app = r.app;
    r.file.assign(data, size);
    app.Demo().Reset();  // each input starts from the demo state of a fresh application
    app.Product().mRegistryKey = "Fuzz\\Demo";
    app.Product().mProductVersion = {};
    Tulo::testing::AppPartsAccess::SetShutdown(app.RunState(), false);
    std::string error;
    if (!Tulo::testing::AppPartsAccess::PlayDemoFile(app, r.file.path(), &error))
        return 0;
    // Each record takes at least 10 bits and moves at most 15 update steps on.
    const std::int64_t last_update = static_cast<std::int64_t>(size) * 8 / 10 * 16 + 16;
    // A stream found out of step ends the playback, as the program then ends with a message.
    for (std::int64_t update = 0; update <= last_update && !app.RunState().Shutdown() && app.Demo().Damage().empty();
         ++update) {
        Tulo::testing::AppPartsAccess::SetUpdateCount(app.Timing(), static_cast<std::int32_t>(update));
        app.Demo().PlayDueDemoRecords();
        if (data[update % static_cast<std::int64_t>(size)] % 4 == 0)
            take_a_result(app, data[(update * 7) % static_cast<std::int64_t>(size)]);
    }
    app.Demo().StopRecordingAndPlaying();
    return 0;
}

#pragma once
// The play screen's foul settings of the current skin: which foul effect a wrong click has
// and its parameters. The session reads them from the common skin at every profile selection.

#include "core/campaign/campaign_types.h"

#include <memory>

namespace kovra::game::core {

struct FoulParamsBase {
    virtual ~FoulParamsBase() = default;
    // Reads the parameters from the common skin.
    virtual void load() = 0;
};

struct FoulCursorHideParams final : FoulParamsBase {
    float value = 0.0f;
    // "menu/game/fouls", attribute "value".
    void load() override;
};

class FoulSettings {
public:
    [[nodiscard]] int foul_type() const { return m_type; }
    // Null until a type with parameters has been read; kept when a later type has none.
    [[nodiscard]] FoulParamsBase* foul_params() const { return m_params.get(); }

    // Reads the type ("menu/game/fouls", attribute "type") from the common skin; type 3 gets
    // fresh cursor-hide parameters; parameters present are loaded.
    void reload();

private:
    int m_type = fouls_empty;
    std::unique_ptr<FoulParamsBase> m_params;
};

}  // namespace kovra::game::core

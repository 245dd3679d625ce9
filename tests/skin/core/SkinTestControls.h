// Small controls for skin engine tests.
#pragma once

#include "skin/core/sCommonData.h"

namespace vorlin::skin::testing {

// A windowed control that hands every message to its skin data first, as
// the skinned controls do, and records the skin commands it receives.
class Container : public ui::TWinControl {
public:
    explicit Container(ui::TComponent* owner) : TWinControl(owner) {}
    void WndProc(ui::TMessage& m) override
    {
        if (m.Msg == SM_CORVCMD)
            commands.push_back({CommandOf(m.WParam), win::LOWORD(m.WParam), m.LParam});
        if (!data.HandleMessage(m))
            TWinControl::WndProc(m);
    }
    struct Command {
        uint32_t code, low;
        win::LPARAM l;
        bool operator==(const Command&) const = default;
    };
    bool Received(uint32_t code, uint32_t low) const
    {
        for (const Command& c : commands)
            if (c.code == code && c.low == low)
                return true;
        return false;
    }
    std::vector<Command> commands;
    TsCommonData data{this, true};
};

} // namespace vorlin::skin::testing

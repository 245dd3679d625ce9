// Skinned labels: plain text in the skin's text colour, and a disabled look
// mixed towards the parent's colour. TsEditLabel is the label a bound label
// shows beside its control.
#pragma once

#include "platform/ui/StdCtrls.h"
#include "skin/core/sBoundLabel.h"

namespace vorlin::skin {

class TsCustomLabel : public ui::TLabel {
public:
    explicit TsCustomLabel(ui::TComponent* owner);
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }
    void WndProc(ui::TMessage& m) override;

protected:
    // Whether the font follows the skin's text colour.
    virtual bool FollowsSkinColour() const { return true; }
    void Paint() override;

private:
    bool fAdjusting = false;
};

class TsLabel : public TsCustomLabel {
public:
    explicit TsLabel(ui::TComponent* owner) : TsCustomLabel(owner) {}
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }
    bool UseSkinColor() const { return fUseSkinColor; }
    void SetUseSkinColor(bool v);

protected:
    bool FollowsSkinColour() const override { return fUseSkinColor; }

private:
    bool fUseSkinColor = true;
};

class TsEditLabel : public TsLabel {
public:
    TsEditLabel(ui::TComponent* owner, TsBoundLabel* bound) : TsLabel(owner), BoundLabel(bound) {}
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }
    TsBoundLabel* BoundLabel;
};

// Registers the label classes and makes bound labels skinned labels.
void RegisterSkinnedLabels();

} // namespace vorlin::skin

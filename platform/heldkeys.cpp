// heldkeys.cpp -- what the game reads while script keys are held: the same in the window, in a replay and in a recording
#include "platform/controls.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"

// The fourth pad button's bit, HeldPadButton1 << 3, the same bit InputWordIn maps to InputButton1
// << 3. ControlsIn reads it as pause, and RecordedKeys strips it from recordings.
static const uint64_t PadButton4 = HeldPadButton1 << 3;

uint64_t GameKeys(uint64_t held)
{
    // With Alt held, both Enter keys are dropped from what the game reads, because ControlsIn
    // treats Alt with Enter as the full-screen toggle. KeyDownIn, InputWordIn and RecordedKeys all
    // go through here, so they agree on this.
    if (held & HeldAlt)
        held &= ~(HeldEnter | HeldKeypadEnter);
    return held;
}

// Scan code to held bit, searched linearly in both directions, where the first match wins.
// ScanEquals maps to HeldPlus.
static const struct {
    int scan;
    uint64_t bit;
} keyBits[] = {
    {ScanEscape, HeldEsc}, {ScanQ, HeldQ}, {ScanZ, HeldZ}, {ScanX, HeldX}, {ScanSpace, HeldSpace},
    {ScanP, HeldP}, {ScanTab, HeldTab}, {ScanEnter, HeldEnter}, {ScanKeypadEnter, HeldKeypadEnter},
    {ScanM, HeldM}, {ScanMinus, HeldMinus}, {ScanEquals, HeldPlus}, {ScanF11, HeldF11},
    {ScanLeftAlt, HeldAlt}, {ScanKeypadMinus, HeldKeypadMinus}, {ScanKeypadPlus, HeldKeypadPlus},
    {ScanLeft, HeldLeft}, {ScanRight, HeldRight}, {ScanUp, HeldUp}, {ScanDown, HeldDown}, {ScanF1, HeldF1},
    {ScanT, HeldT},
};

// Gives 0 for a scan code not in the table. The 0 then clears nothing and sets nothing in
// BoundKeys.
uint64_t HeldBitOfKey(int scanCode)
{
    for (const auto &k : keyBits)
        if (k.scan == scanCode)
            return k.bit;
    return 0;
}

// Gives 0 unless bit equals one table entry exactly, so a value with two bits set finds nothing.
int HeldKeyOf(uint64_t bit)
{
    for (const auto &k : keyBits)
        if (k.bit == bit)
            return k.scan;
    return 0;
}

uint64_t BoundKeys(uint64_t held)
{
    // Nothing held binds to nothing; most frames of a replay or a search hold nothing, and
    // the bindings' lookups below cost more than the rest of such a frame. The settings are
    // still read at the first call, as before: not in the middle of play, where reading
    // them would allocate.
    ReadBindings();
    if (held == 0)
        return 0;
    uint64_t out = held;
    // All clearing runs before any setting, so a bit the second pass sets is never cleared again
    // by a later action's bound key. Each action's own bit and the raw bit of its bound key or pad
    // button are removed here.
    for (int a = 0; a < ActCount; a++) {
        out &= ~ActionKeyBit(a) & ~HeldBitOfKey(ActionKey(a));
        if (ActionPadButton(a))
            out &= ~ActionPadBit(a) & ~(HeldPadButton1 << (ActionPadButton(a) - 1));
    }
    for (int a = 0; a < ActCount; a++) {
        const uint64_t key = HeldBitOfKey(ActionKey(a));
        // This tests held, not out, because out has already lost the bound key's raw bit.
        if (key && (held & key))
            out |= ActionKeyBit(a);
        if (ActionPadButton(a) && (held & (HeldPadButton1 << (ActionPadButton(a) - 1))))
            out |= ActionPadBit(a);
    }
    return out;
}

// Returns 1 or 0 after GameKeys, so Enter reads as up while Alt is held; an unknown scan code
// reads 0.
int KeyDownIn(uint64_t held, int scanCode)
{
    uint64_t keys = GameKeys(held);
    for (const auto &k : keyBits)
        if (k.scan == scanCode)
            return (keys & k.bit) ? 1 : 0;
    return 0;
}

int InputWordIn(uint64_t held, int source)
{
    uint64_t keys = GameKeys(held);
    int word = 0;
    // Bit 1 of source selects the pad and 0x1000 the keyboard; with both set, the two results are
    // ORed.
    if (source & 1) {
        if (keys & HeldPadDown) word |= InputDown;
        if (keys & HeldPadLeft) word |= InputLeft;
        if (keys & HeldPadRight) word |= InputRight;
        if (keys & HeldPadUp) word |= InputUp;
        // Pad buttons 1 to 10 land in order on InputButton1 onward.
        for (int k = 0; k < 10; k++)
            if (keys & (HeldPadButton1 << k))
                word |= InputButton1 << k;
    }
    if (source & 0x1000) {
        if (keys & HeldDown) word |= InputDown;
        if (keys & HeldLeft) word |= InputLeft;
        if (keys & HeldRight) word |= InputRight;
        if (keys & HeldUp) word |= InputUp;
        if (keys & HeldZ) word |= InputButton1;
        if (keys & HeldX) word |= InputButton2;
        if (keys & HeldEsc) word |= InputButton9;
        if (keys & HeldSpace) word |= InputButton10;
    }
    return word;
}

uint64_t RecordedKeys(uint64_t held)
{
    // The keys ControlsIn acts on, plus T, are kept out of recordings.
    const uint64_t platformOwn = HeldP | PadButton4 | HeldM | HeldMinus | HeldPlus | HeldF11 | HeldAlt |
                                 HeldKeypadMinus | HeldKeypadPlus | HeldF1 | HeldT;
    return GameKeys(held) & ~platformOwn;
}

int ControlsIn(uint64_t held)
{
    int controls = 0;
    // Reads raw held, not GameKeys, since Alt with Enter must stay visible here.
    if (held & (HeldP | PadButton4))
        controls |= ControlPause;
    if (held & HeldM)
        controls |= ControlMute;
    if (held & (HeldMinus | HeldKeypadMinus))
        controls |= ControlQuieter;
    if (held & (HeldPlus | HeldKeypadPlus))
        controls |= ControlLouder;
    if ((held & HeldF11) || ((held & HeldAlt) && (held & (HeldEnter | HeldKeypadEnter))))
        controls |= ControlFullScreen;
    if (held & HeldF1)
        controls |= ControlHelp;
    return controls;
}

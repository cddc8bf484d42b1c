// actions.cpp -- the player's controls in one table: the controls page, the title strip, the stage hints and the README's table all read it
//
// Some controls can be rebound (the keys of play, and the pad buttons of play); the others
// keep their keys. The game still reads the keys it always read (the Left arrow's bit, the
// Z key's bit...): a rebound key simply sets that bit instead, so replays, recordings and
// every rule of the game stay as they were.
#include "platform/controls.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstring>

namespace {

struct Action {
    const char *name;
    int defaultKey;          // PC scan code of the key that can be rebound; 0: keys fixed
    uint64_t keyBit;         // the held bit the game reads for it
    const char *fixedKeys;   // the keys that are never rebound, shown when defaultKey is 0
    int defaultPad;          // pad button 1..12 that can be rebound; 0: none
    uint64_t padBit;
    const char *fixedPad;    // the pad's fixed controls, "" for none
};

// Pad buttons by position: 1 south (A), 2 east (B), 3 west (X), 4 north (Y), 5 and 6 the
// shoulders, 7 and 8 the triggers, 9 back, 10 start.
const Action actions[ActCount] = {
    {"WALK LEFT", ScanLeft, HeldLeft, "", 0, 0, "STICK LEFT"},
    {"WALK RIGHT", ScanRight, HeldRight, "", 0, 0, "STICK RIGHT"},
    {"FLIP GRAVITY", ScanUp, HeldUp, "", 0, 0, "STICK UP"},
    {"FLIP GRAVITY, CHOOSE", ScanZ, HeldZ, "", 1, HeldPadButton1, ""},
    {"FACE THE VIEWER", ScanDown, HeldDown, "", 0, 0, "STICK DOWN"},
    {"TRY AGAIN", ScanQ, HeldQ, "", 2, HeldPadButton1 << 1, ""},
    {"LOOK AT THE STAGE (HOLD)", ScanTab, HeldTab, "", 5, HeldPadButton1 << 4, ""},
    {"PAUSE MENU", 0, 0, "P", 0, 0, "Y"},
    {"CONTROLS", 0, 0, "F1", 0, 0, ""},
    {"BACK TO THE TITLE", 0, 0, "ESCAPE", 0, 0, "START"},
    {"CHOOSE IN MENUS", 0, 0, "ENTER / SPACE", 0, 0, "START"},
    {"SOUND OFF / ON", 0, 0, "M", 0, 0, ""},
    {"QUIETER / LOUDER", 0, 0, "- / +", 0, 0, ""},
    {"FULL SCREEN", 0, 0, "F11 / ALT+ENTER", 0, 0, ""},
    {"STAGE AND RUN TIMER", 0, 0, "T", 0, 0, ""},
};

int boundKey[ActCount];      // 0 until read from the settings
int boundPad[ActCount];
int bindingsRead;

const struct {
    int scan;
    const char *name;
} keyNames[] = {
    {ScanEscape, "ESCAPE"}, {2, "1"}, {3, "2"}, {4, "3"}, {5, "4"}, {6, "5"}, {7, "6"}, {8, "7"}, {9, "8"},
    {10, "9"}, {11, "0"}, {ScanMinus, "-"}, {ScanEquals, "+"}, {14, "BACKSPACE"}, {ScanTab, "TAB"},
    {16, "Q"}, {17, "W"}, {18, "E"}, {19, "R"}, {20, "T"}, {21, "Y"}, {22, "U"}, {23, "I"}, {24, "O"},
    {25, "P"}, {26, "["}, {27, "]"}, {ScanEnter, "ENTER"}, {29, "CTRL"}, {30, "A"}, {31, "S"}, {32, "D"},
    {33, "F"}, {34, "G"}, {35, "H"}, {36, "J"}, {37, "K"}, {38, "L"}, {39, ";"}, {40, "'"}, {41, "`"},
    {42, "SHIFT"}, {43, "\\"}, {44, "Z"}, {45, "X"}, {46, "C"}, {47, "V"}, {48, "B"}, {49, "N"}, {50, "M"},
    {51, ","}, {52, "."}, {53, "/"}, {54, "RIGHT SHIFT"}, {ScanLeftAlt, "ALT"}, {ScanSpace, "SPACE"},
    {ScanF1, "F1"}, {ScanF11, "F11"}, {ScanKeypadMinus, "KEYPAD -"}, {ScanKeypadPlus, "KEYPAD +"},
    {ScanKeypadEnter, "KEYPAD ENTER"}, {0x9D, "RIGHT CTRL"}, {0xB8, "RIGHT ALT"}, {0xC7, "HOME"},
    {ScanUp, "UP"}, {0xC9, "PAGE UP"}, {ScanLeft, "LEFT"}, {ScanRight, "RIGHT"}, {0xCF, "END"},
    {ScanDown, "DOWN"}, {0xD1, "PAGE DOWN"}, {0xD2, "INSERT"}, {0xD3, "DELETE"},
};

// Keys that do something of their own whatever the bindings say.
const int reservedKeys[] = {ScanEscape, ScanEnter, ScanKeypadEnter, ScanSpace, ScanP, ScanM, ScanMinus,
                            ScanEquals, ScanKeypadMinus, ScanKeypadPlus, ScanF1, ScanF11, ScanLeftAlt, ScanT};
// Pad buttons the same: 4 pauses, 9 and 10 leave.
const int reservedPad[] = {4, 9, 10};

const char *const padNames[] = {"", "A", "B", "X", "Y", "LB", "RB", "LT", "RT", "BACK", "START", "LS", "RS"};

// The setting names: "key_" or "pad_" and the action's number.
void SettingName(char *out, int size, const char *kind, int act) { snprintf(out, (size_t)size, "%s%d", kind, act); }

bool Bindable(int act) { return act >= 0 && act < ActCount && actions[act].defaultKey != 0; }
bool PadBindable(int act) { return act >= 0 && act < ActCount && actions[act].defaultPad != 0; }

}  // namespace

const char *KeyName(int scan)
{
    for (const auto &k : keyNames)
        if (k.scan == scan)
            return k.name;
    return nullptr;
}

const char *PadButtonName(int button)
{
    return button >= 1 && button <= 12 ? padNames[button] : nullptr;
}

void ReadBindings()
{
    if (bindingsRead)
        return;
    bindingsRead = 1;
    for (int a = 0; a < ActCount; a++) {
        boundKey[a] = actions[a].defaultKey;
        boundPad[a] = actions[a].defaultPad;
    }
    // A kept key is taken only when it is a key with a name, not reserved and not already
    // taken: a file edited by hand cannot leave an action without its key, or two on one.
    char name[32];
    for (int a = 0; a < ActCount; a++) {
        if (Bindable(a)) {
            SettingName(name, sizeof name, "key_", a);
            int key = GetSetting(name, 0);
            if (key && key != boundKey[a] && BindKey(a, key) != 0)
                boundKey[a] = actions[a].defaultKey;
        }
        if (PadBindable(a)) {
            SettingName(name, sizeof name, "pad_", a);
            int button = GetSetting(name, 0);
            if (button && button != boundPad[a] && BindPadButton(a, button) != 0)
                boundPad[a] = actions[a].defaultPad;
        }
    }
}

int ActionKey(int act)
{
    ReadBindings();
    return Bindable(act) ? boundKey[act] : 0;
}

int ActionPadButton(int act)
{
    ReadBindings();
    return PadBindable(act) ? boundPad[act] : 0;
}

uint64_t ActionKeyBit(int act) { return Bindable(act) ? actions[act].keyBit : 0; }
uint64_t ActionPadBit(int act) { return PadBindable(act) ? actions[act].padBit : 0; }

const char *ActName(int act) { return act >= 0 && act < ActCount ? actions[act].name : ""; }

const char *ActKeys(int act)
{
    if (act < 0 || act >= ActCount)
        return "";
    if (!Bindable(act))
        return actions[act].fixedKeys;
    const char *name = KeyName(ActionKey(act));
    return name ? name : "?";
}

const char *ActPad(int act)
{
    if (act < 0 || act >= ActCount)
        return "";
    if (!PadBindable(act))
        return actions[act].fixedPad;
    const char *name = PadButtonName(ActionPadButton(act));
    return name ? name : "?";
}

int ActRebindable(int act) { return (Bindable(act) ? 1 : 0) | (PadBindable(act) ? 2 : 0); }

int BindKey(int act, int scan)
{
    ReadBindings();
    if (!Bindable(act) || !KeyName(scan))
        return -1;
    for (int reserved : reservedKeys)
        if (scan == reserved)
            return -1;
    for (int a = 0; a < ActCount; a++)
        if (a != act && Bindable(a) && boundKey[a] == scan)
            return -1;
    boundKey[act] = scan;
    char name[32];
    SettingName(name, sizeof name, "key_", act);
    SetSetting(name, scan);
    return 0;
}

int BindPadButton(int act, int button)
{
    ReadBindings();
    if (!PadBindable(act) || !PadButtonName(button))
        return -1;
    for (int reserved : reservedPad)
        if (button == reserved)
            return -1;
    for (int a = 0; a < ActCount; a++)
        if (a != act && PadBindable(a) && boundPad[a] == button)
            return -1;
    boundPad[act] = button;
    char name[32];
    SettingName(name, sizeof name, "pad_", act);
    SetSetting(name, button);
    return 0;
}

void ResetBindings()
{
    ReadBindings();
    char name[32];
    for (int a = 0; a < ActCount; a++) {
        boundKey[a] = actions[a].defaultKey;
        boundPad[a] = actions[a].defaultPad;
        if (Bindable(a)) {
            SettingName(name, sizeof name, "key_", a);
            SetSetting(name, boundKey[a]);
        }
        if (PadBindable(a)) {
            SettingName(name, sizeof name, "pad_", a);
            SetSetting(name, boundPad[a]);
        }
    }
}

void ForgetBindings() { bindingsRead = 0; }

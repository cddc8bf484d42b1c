// input.cpp -- the keyboard and game pad 1, read once per frame as the keys a replay script names
//
// The keys held are taken once in a frame, at its first read, as the bits of a script
// step, and every read of that frame answers from them exactly as a replay does: so what
// the game saw can be recorded, and replays the same.
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/sdl/backend.h"

#include <string>

// A quarter of the stick's range either side of the middle counts as not pushed.
constexpr int DeadZone = 32768 / 4;

constexpr int MaxPads = 16;

struct Pad {
    SDL_GameController *controller;
    SDL_JoystickID id;
    SDL_JoystickGUID guid;
};

// Open pads in the order they were plugged in.
static Pad pads[MaxPads];
static int padCount;
// Pad 1 is the first pad ever seen; when it sleeps another pad stands in, and when it
// wakes (same model, so same GUID) it is pad 1 again.
static SDL_JoystickGUID padOneGuid;
static int padOneKnown;
static int inputStarted;
// Keys pressed since the last frame ended. A tap shorter than one frame is pressed and
// released between two passes; it still counts as down for the frame after it.
static Uint8 tapped[SDL_NUM_SCANCODES];
static uint64_t frameKeys;               // the keys of this frame, once taken
static int frameKeysTaken;
static int closed;                       // the window was closed: a replay says "Close"
static int lastKeyPressed;               // PC scan code of the last key pressed, until taken
static int lastPadPressed;               // pad 1's last button pressed, until taken

// PC scan codes of the keys the game can name (actions.cpp), and where SDL finds them.
static const struct {
    int scan;
    SDL_Scancode key;
} scanKeys[] = {
    {ScanEscape, SDL_SCANCODE_ESCAPE}, {2, SDL_SCANCODE_1}, {3, SDL_SCANCODE_2}, {4, SDL_SCANCODE_3},
    {5, SDL_SCANCODE_4}, {6, SDL_SCANCODE_5}, {7, SDL_SCANCODE_6}, {8, SDL_SCANCODE_7}, {9, SDL_SCANCODE_8},
    {10, SDL_SCANCODE_9}, {11, SDL_SCANCODE_0}, {ScanMinus, SDL_SCANCODE_MINUS}, {ScanEquals, SDL_SCANCODE_EQUALS},
    {14, SDL_SCANCODE_BACKSPACE}, {ScanTab, SDL_SCANCODE_TAB}, {16, SDL_SCANCODE_Q}, {17, SDL_SCANCODE_W},
    {18, SDL_SCANCODE_E}, {19, SDL_SCANCODE_R}, {20, SDL_SCANCODE_T}, {21, SDL_SCANCODE_Y}, {22, SDL_SCANCODE_U},
    {23, SDL_SCANCODE_I}, {24, SDL_SCANCODE_O}, {25, SDL_SCANCODE_P}, {26, SDL_SCANCODE_LEFTBRACKET},
    {27, SDL_SCANCODE_RIGHTBRACKET}, {ScanEnter, SDL_SCANCODE_RETURN}, {29, SDL_SCANCODE_LCTRL},
    {30, SDL_SCANCODE_A}, {31, SDL_SCANCODE_S}, {32, SDL_SCANCODE_D}, {33, SDL_SCANCODE_F}, {34, SDL_SCANCODE_G},
    {35, SDL_SCANCODE_H}, {36, SDL_SCANCODE_J}, {37, SDL_SCANCODE_K}, {38, SDL_SCANCODE_L},
    {39, SDL_SCANCODE_SEMICOLON}, {40, SDL_SCANCODE_APOSTROPHE}, {41, SDL_SCANCODE_GRAVE},
    {42, SDL_SCANCODE_LSHIFT}, {43, SDL_SCANCODE_BACKSLASH}, {44, SDL_SCANCODE_Z}, {45, SDL_SCANCODE_X},
    {46, SDL_SCANCODE_C}, {47, SDL_SCANCODE_V}, {48, SDL_SCANCODE_B}, {49, SDL_SCANCODE_N}, {50, SDL_SCANCODE_M},
    {51, SDL_SCANCODE_COMMA}, {52, SDL_SCANCODE_PERIOD}, {53, SDL_SCANCODE_SLASH}, {54, SDL_SCANCODE_RSHIFT},
    {ScanLeftAlt, SDL_SCANCODE_LALT}, {ScanSpace, SDL_SCANCODE_SPACE}, {ScanF1, SDL_SCANCODE_F1},
    {ScanF11, SDL_SCANCODE_F11}, {ScanKeypadMinus, SDL_SCANCODE_KP_MINUS}, {ScanKeypadPlus, SDL_SCANCODE_KP_PLUS},
    {ScanKeypadEnter, SDL_SCANCODE_KP_ENTER}, {0x9D, SDL_SCANCODE_RCTRL}, {0xB8, SDL_SCANCODE_RALT},
    {0xC7, SDL_SCANCODE_HOME}, {ScanUp, SDL_SCANCODE_UP}, {0xC9, SDL_SCANCODE_PAGEUP}, {ScanLeft, SDL_SCANCODE_LEFT},
    {ScanRight, SDL_SCANCODE_RIGHT}, {0xCF, SDL_SCANCODE_END}, {ScanDown, SDL_SCANCODE_DOWN},
    {0xD1, SDL_SCANCODE_PAGEDOWN}, {0xD2, SDL_SCANCODE_INSERT}, {0xD3, SDL_SCANCODE_DELETE},
};

static int ScanOf(SDL_Scancode key)
{
    for (const auto &k : scanKeys)
        if (k.key == key)
            return k.scan;
    return -1;   // a key the game has no name for
}

static SDL_Scancode SdlKeyOf(int scan)
{
    for (const auto &k : scanKeys)
        if (k.scan == scan)
            return k.key;
    return SDL_SCANCODE_UNKNOWN;
}

static int SameGuid(const SDL_JoystickGUID &a, const SDL_JoystickGUID &b)
{
    return SDL_memcmp(a.data, b.data, sizeof a.data) == 0;
}

static SDL_GameController *PadOne()
{
    for (int i = 0; i < padCount; i++)
        if (padOneKnown && SameGuid(pads[i].guid, padOneGuid))
            return pads[i].controller;
    return padCount > 0 ? pads[0].controller : nullptr;
}

static void OpenPad(int deviceIndex)
{
    if (padCount >= MaxPads || !SDL_IsGameController(deviceIndex))
        return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (int i = 0; i < padCount; i++)
        if (pads[i].id == id)
            return;                      // SDL also announces the pads it found at start-up
    SDL_GameController *controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller)
        return;
    Pad &pad = pads[padCount++];
    pad.controller = controller;
    pad.id = id;
    pad.guid = SDL_JoystickGetGUID(SDL_GameControllerGetJoystick(controller));
    if (!padOneKnown) {
        padOneGuid = pad.guid;
        padOneKnown = 1;
    }
}

static void ClosePad(SDL_JoystickID id)
{
    for (int i = 0; i < padCount; i++) {
        if (pads[i].id != id)
            continue;
        SDL_GameControllerClose(pads[i].controller);
        for (int j = i + 1; j < padCount; j++)
            pads[j - 1] = pads[j];
        padCount--;
        return;
    }
}

void StartInput()
{
    // Buttons by where they sit, not by what is printed on them: a Nintendo pad's
    // south button is button 1 like everyone else's.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    std::string database = std::string(DataFolder()) + "/gamecontrollerdb.txt";
    LoadPadMappings(database.c_str());
    for (int i = 0; i < SDL_NumJoysticks(); i++) {
        AddPadMapping(i);
        OpenPad(i);
    }
    inputStarted = 1;
}

void StopInput()
{
    while (padCount > 0)
        ClosePad(pads[padCount - 1].id);
    padOneKnown = 0;
    inputStarted = 0;
    ForgetTaps(0);
}

void ForgetTaps(int keepEscape)
{
    Uint8 escape = tapped[SDL_SCANCODE_ESCAPE];
    SDL_memset(tapped, 0, sizeof tapped);
    if (keepEscape)
        tapped[SDL_SCANCODE_ESCAPE] = escape;
}

// The platform's own control a key press stands for (0 for the game's keys).
static int KeyControl(const SDL_KeyboardEvent &key)
{
    switch (key.keysym.scancode) {
    case SDL_SCANCODE_P: return ControlPause;
    case SDL_SCANCODE_M: return ControlMute;
    case SDL_SCANCODE_MINUS: case SDL_SCANCODE_KP_MINUS: return ControlQuieter;
    case SDL_SCANCODE_EQUALS: case SDL_SCANCODE_KP_PLUS: return ControlLouder;
    case SDL_SCANCODE_F11: return ControlFullScreen;
    case SDL_SCANCODE_F1: return ControlHelp;
    case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return (key.keysym.mod & KMOD_ALT) ? ControlFullScreen : 0;
    default: return 0;
    }
}

int HandleInputEvent(const SDL_Event &event)
{
    if (event.type == SDL_KEYDOWN && event.key.keysym.scancode < SDL_NUM_SCANCODES) {
        tapped[event.key.keysym.scancode] = 1;
        if (!event.key.repeat)
            lastKeyPressed = ScanOf(event.key.keysym.scancode);
        return event.key.repeat ? 0 : KeyControl(event.key);
    }
    if (event.type == SDL_CONTROLLERBUTTONDOWN) {
        SDL_GameController *pad = PadOne();
        if (!pad || SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != event.cbutton.which)
            return 0;
        static const SDL_GameControllerButton numbered[] = {
            SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y,
            SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
        };
        for (int k = 0; k < (int)(sizeof numbered / sizeof numbered[0]); k++)
            if (event.cbutton.button == numbered[k])
                lastPadPressed = k + 1;
        if (event.cbutton.button == SDL_CONTROLLER_BUTTON_Y)
            return ControlPause;
    } else if (event.type == SDL_JOYDEVICEADDED) {
        // A pad SDL knows no mapping for is a game controller once its line is given,
        // and SDL then announces it as one.
        AddPadMapping(event.jdevice.which);
    } else if (event.type == SDL_CONTROLLERDEVICEADDED) {
        OpenPad(event.cdevice.which);
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        ClosePad(event.cdevice.which);
    }
    return 0;
}

static int Held(SDL_Scancode key) { return SDL_GetKeyboardState(nullptr)[key] || tapped[key]; }


static int PadWord(SDL_GameController *pad)
{
    int word = 0;
    int x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    int y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
    if (y > DeadZone || SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN))
        word |= InputDown;
    if (x < -DeadZone || SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT))
        word |= InputLeft;
    if (x > DeadZone || SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT))
        word |= InputRight;
    if (y < -DeadZone || SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP))
        word |= InputUp;

    // Pad button k sets 0x10 << (k - 1): 1 south, 2 east, 3 west, 4 north, 5 and 6
    // the shoulders, 7 and 8 the triggers, 9 back, 10 start, 11 and 12 the stick clicks.
    static const SDL_GameControllerButton buttons[] = {
        SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,
        SDL_CONTROLLER_BUTTON_X,         SDL_CONTROLLER_BUTTON_Y,
        SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
        SDL_CONTROLLER_BUTTON_INVALID,   SDL_CONTROLLER_BUTTON_INVALID,
        SDL_CONTROLLER_BUTTON_BACK,      SDL_CONTROLLER_BUTTON_START,
        SDL_CONTROLLER_BUTTON_LEFTSTICK, SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    };
    for (int k = 0; k < (int)(sizeof buttons / sizeof buttons[0]); k++)
        if (buttons[k] != SDL_CONTROLLER_BUTTON_INVALID && SDL_GameControllerGetButton(pad, buttons[k]))
            word |= InputButton1 << k;
    // Triggers read 0 at rest to 32767 pulled in.
    if (SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > DeadZone)
        word |= InputButton1 << 6;
    if (SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > DeadZone)
        word |= InputButton1 << 7;
    return word;
}

void NoteWindowClosed(int isClosed) { closed = isClosed; }

uint64_t KeysNow()
{
    if (!inputStarted)
        return closed ? (uint64_t)HeldClose : 0;
    static const struct {
        SDL_Scancode key, alsoKey;
        uint64_t bit;
    } keys[] = {
        {SDL_SCANCODE_LEFT, SDL_SCANCODE_KP_4, HeldLeft}, {SDL_SCANCODE_RIGHT, SDL_SCANCODE_KP_6, HeldRight},
        {SDL_SCANCODE_UP, SDL_SCANCODE_KP_8, HeldUp}, {SDL_SCANCODE_DOWN, SDL_SCANCODE_KP_2, HeldDown},
        {SDL_SCANCODE_Z, SDL_SCANCODE_Z, HeldZ}, {SDL_SCANCODE_X, SDL_SCANCODE_X, HeldX},
        {SDL_SCANCODE_Q, SDL_SCANCODE_Q, HeldQ}, {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_ESCAPE, HeldEsc},
        {SDL_SCANCODE_SPACE, SDL_SCANCODE_SPACE, HeldSpace}, {SDL_SCANCODE_P, SDL_SCANCODE_P, HeldP},
        {SDL_SCANCODE_TAB, SDL_SCANCODE_TAB, HeldTab}, {SDL_SCANCODE_RETURN, SDL_SCANCODE_RETURN, HeldEnter},
        {SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_KP_ENTER, HeldKeypadEnter}, {SDL_SCANCODE_M, SDL_SCANCODE_M, HeldM},
        {SDL_SCANCODE_MINUS, SDL_SCANCODE_MINUS, HeldMinus}, {SDL_SCANCODE_EQUALS, SDL_SCANCODE_EQUALS, HeldPlus},
        {SDL_SCANCODE_F11, SDL_SCANCODE_F11, HeldF11}, {SDL_SCANCODE_LALT, SDL_SCANCODE_RALT, HeldAlt},
        {SDL_SCANCODE_KP_MINUS, SDL_SCANCODE_KP_MINUS, HeldKeypadMinus},
        {SDL_SCANCODE_KP_PLUS, SDL_SCANCODE_KP_PLUS, HeldKeypadPlus}, {SDL_SCANCODE_F1, SDL_SCANCODE_F1, HeldF1},
    };
    uint64_t held = closed ? (uint64_t)HeldClose : 0;
    for (const auto &k : keys)
        if (Held(k.key) || Held(k.alsoKey))
            held |= k.bit;
    SDL_GameController *pad = PadOne();
    if (pad) {
        int word = PadWord(pad);
        if (word & InputDown) held |= HeldPadDown;
        if (word & InputLeft) held |= HeldPadLeft;
        if (word & InputRight) held |= HeldPadRight;
        if (word & InputUp) held |= HeldPadUp;
        for (int k = 0; k < 10; k++)
            if (word & (InputButton1 << k))
                held |= HeldPadButton1 << k;
    }
    uint64_t bound = BoundKeys(held);
    // A key bound that no script can name (A, W...) is looked at here.
    for (int a = 0; a < ActCount; a++) {
        const int key = ActionKey(a);
        if (key && !HeldBitOfKey(key) && Held(SdlKeyOf(key)))
            bound |= ActionKeyBit(a);
    }
    return SwallowChosenKeys(bound);
}

int TakePressedKey(int *padButton)
{
    int key = lastKeyPressed;
    *padButton = lastPadPressed;
    lastKeyPressed = lastPadPressed = 0;
    return key;
}

uint64_t EndInputFrame()
{
    if (!frameKeysTaken)
        frameKeys = KeysNow();
    frameKeysTaken = 0;
    ForgetTaps(0);
    return frameKeys;
}

static uint64_t FrameKeys()
{
    if (!frameKeysTaken) {
        frameKeys = KeysNow();
        frameKeysTaken = 1;
    }
    return frameKeys;
}

int KeyDown(int scanCode) { return inputStarted ? KeyDownIn(FrameKeys(), scanCode) : 0; }

int PadConnected() { return PadOne() ? 1 : 0; }

int ReadInputWord(int source) { return inputStarted ? InputWordIn(FrameKeys(), source) : 0; }

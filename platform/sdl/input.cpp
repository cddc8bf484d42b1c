// input.cpp -- the keyboard by PC scan codes, and game pad 1 read into the input word
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/sdl/backend.h"

#include <string>

// The PC keyboard's set 1 scan codes (with 0x80 added for the E0-prefixed keys, as
// DirectInput numbers them) against SDL's scan codes. Both name physical keys, so Z
// is the key left of X whatever the layout prints on it.
static const struct {
    int pc;
    SDL_Scancode sdl;
} scanTable[] = {
    {1, SDL_SCANCODE_ESCAPE},   {2, SDL_SCANCODE_1},        {3, SDL_SCANCODE_2},
    {4, SDL_SCANCODE_3},        {5, SDL_SCANCODE_4},        {6, SDL_SCANCODE_5},
    {7, SDL_SCANCODE_6},        {8, SDL_SCANCODE_7},        {9, SDL_SCANCODE_8},
    {10, SDL_SCANCODE_9},       {11, SDL_SCANCODE_0},       {12, SDL_SCANCODE_MINUS},
    {13, SDL_SCANCODE_EQUALS},  {14, SDL_SCANCODE_BACKSPACE}, {15, SDL_SCANCODE_TAB},
    {16, SDL_SCANCODE_Q},       {17, SDL_SCANCODE_W},       {18, SDL_SCANCODE_E},
    {19, SDL_SCANCODE_R},       {20, SDL_SCANCODE_T},       {21, SDL_SCANCODE_Y},
    {22, SDL_SCANCODE_U},       {23, SDL_SCANCODE_I},       {24, SDL_SCANCODE_O},
    {25, SDL_SCANCODE_P},       {26, SDL_SCANCODE_LEFTBRACKET}, {27, SDL_SCANCODE_RIGHTBRACKET},
    {28, SDL_SCANCODE_RETURN},  {29, SDL_SCANCODE_LCTRL},   {30, SDL_SCANCODE_A},
    {31, SDL_SCANCODE_S},       {32, SDL_SCANCODE_D},       {33, SDL_SCANCODE_F},
    {34, SDL_SCANCODE_G},       {35, SDL_SCANCODE_H},       {36, SDL_SCANCODE_J},
    {37, SDL_SCANCODE_K},       {38, SDL_SCANCODE_L},       {39, SDL_SCANCODE_SEMICOLON},
    {40, SDL_SCANCODE_APOSTROPHE}, {41, SDL_SCANCODE_GRAVE}, {42, SDL_SCANCODE_LSHIFT},
    {43, SDL_SCANCODE_BACKSLASH}, {44, SDL_SCANCODE_Z},     {45, SDL_SCANCODE_X},
    {46, SDL_SCANCODE_C},       {47, SDL_SCANCODE_V},       {48, SDL_SCANCODE_B},
    {49, SDL_SCANCODE_N},       {50, SDL_SCANCODE_M},       {51, SDL_SCANCODE_COMMA},
    {52, SDL_SCANCODE_PERIOD},  {53, SDL_SCANCODE_SLASH},   {54, SDL_SCANCODE_RSHIFT},
    {55, SDL_SCANCODE_KP_MULTIPLY}, {56, SDL_SCANCODE_LALT}, {57, SDL_SCANCODE_SPACE},
    {58, SDL_SCANCODE_CAPSLOCK}, {59, SDL_SCANCODE_F1},     {60, SDL_SCANCODE_F2},
    {61, SDL_SCANCODE_F3},      {62, SDL_SCANCODE_F4},      {63, SDL_SCANCODE_F5},
    {64, SDL_SCANCODE_F6},      {65, SDL_SCANCODE_F7},      {66, SDL_SCANCODE_F8},
    {67, SDL_SCANCODE_F9},      {68, SDL_SCANCODE_F10},     {69, SDL_SCANCODE_NUMLOCKCLEAR},
    {70, SDL_SCANCODE_SCROLLLOCK}, {71, SDL_SCANCODE_KP_7}, {72, SDL_SCANCODE_KP_8},
    {73, SDL_SCANCODE_KP_9},    {74, SDL_SCANCODE_KP_MINUS}, {75, SDL_SCANCODE_KP_4},
    {76, SDL_SCANCODE_KP_5},    {77, SDL_SCANCODE_KP_6},    {78, SDL_SCANCODE_KP_PLUS},
    {79, SDL_SCANCODE_KP_1},    {80, SDL_SCANCODE_KP_2},    {81, SDL_SCANCODE_KP_3},
    {82, SDL_SCANCODE_KP_0},    {83, SDL_SCANCODE_KP_PERIOD}, {87, SDL_SCANCODE_F11},
    {88, SDL_SCANCODE_F12},     {0x9C, SDL_SCANCODE_KP_ENTER}, {0x9D, SDL_SCANCODE_RCTRL},
    {0xB5, SDL_SCANCODE_KP_DIVIDE}, {0xB8, SDL_SCANCODE_RALT}, {0xC5, SDL_SCANCODE_PAUSE},
    {0xC7, SDL_SCANCODE_HOME},  {0xC8, SDL_SCANCODE_UP},    {0xC9, SDL_SCANCODE_PAGEUP},
    {0xCB, SDL_SCANCODE_LEFT},  {0xCD, SDL_SCANCODE_RIGHT}, {0xCF, SDL_SCANCODE_END},
    {0xD0, SDL_SCANCODE_DOWN},  {0xD1, SDL_SCANCODE_PAGEDOWN}, {0xD2, SDL_SCANCODE_INSERT},
    {0xD3, SDL_SCANCODE_DELETE},
};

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
// Keys pressed since the last pump. A tap shorter than one frame is pressed and
// released between two passes; it still counts as down for the pass after it.
static Uint8 tapped[SDL_NUM_SCANCODES];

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
    SDL_RWops *file = SDL_RWFromFile(database.c_str(), "rb");
    if (file)
        SDL_GameControllerAddMappingsFromRW(file, 1);
    for (int i = 0; i < SDL_NumJoysticks(); i++)
        OpenPad(i);
    inputStarted = 1;
}

void StopInput()
{
    while (padCount > 0)
        ClosePad(pads[padCount - 1].id);
    padOneKnown = 0;
    inputStarted = 0;
    ForgetTaps();
}

void ForgetTaps() { SDL_memset(tapped, 0, sizeof tapped); }

void HandleInputEvent(const SDL_Event &event)
{
    if (event.type == SDL_KEYDOWN && event.key.keysym.scancode < SDL_NUM_SCANCODES)
        tapped[event.key.keysym.scancode] = 1;
    else if (event.type == SDL_CONTROLLERDEVICEADDED)
        OpenPad(event.cdevice.which);
    else if (event.type == SDL_CONTROLLERDEVICEREMOVED)
        ClosePad(event.cdevice.which);
}

static int Held(SDL_Scancode key) { return SDL_GetKeyboardState(nullptr)[key] || tapped[key]; }

int KeyDown(int scanCode)
{
    if (!inputStarted)
        return 0;
    for (const auto &entry : scanTable)
        if (entry.pc == scanCode)
            return Held(entry.sdl);
    return 0;
}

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

static int KeyboardWord()
{
    int word = 0;
    if (Held(SDL_SCANCODE_DOWN) || Held(SDL_SCANCODE_KP_2))
        word |= InputDown;
    if (Held(SDL_SCANCODE_LEFT) || Held(SDL_SCANCODE_KP_4))
        word |= InputLeft;
    if (Held(SDL_SCANCODE_RIGHT) || Held(SDL_SCANCODE_KP_6))
        word |= InputRight;
    if (Held(SDL_SCANCODE_UP) || Held(SDL_SCANCODE_KP_8))
        word |= InputUp;
    if (Held(SDL_SCANCODE_Z))
        word |= InputButton1;
    if (Held(SDL_SCANCODE_X))
        word |= InputButton2;
    if (Held(SDL_SCANCODE_ESCAPE))
        word |= InputButton9;
    if (Held(SDL_SCANCODE_SPACE))
        word |= InputButton10;
    return word;
}

int PadConnected() { return PadOne() ? 1 : 0; }

int ReadInputWord(int source)
{
    if (!inputStarted)
        return 0;
    int word = 0;
    // The low bits name a pad (only pad 1 exists here); 0x1000 adds the keyboard.
    if ((source & 0xFFF) == InputPad1) {
        SDL_GameController *pad = PadOne();
        if (pad)
            word |= PadWord(pad);
    }
    if (source & 0x1000)
        word |= KeyboardWord();
    return word;
}

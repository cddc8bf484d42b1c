// settings.cpp -- the player's settings (volume, full screen, furthest stage...): "name value" lines beside the save
//
// The file is "settings.txt" in the save file's folder. It is read once, on first use;
// unknown names are kept and written back, a line that does not read as "name integer"
// is skipped, and a missing or damaged file simply gives every setting its fallback.
// A name the program asks for is read wherever it stands in the file: junk before it
// never hides it. The rewrite keeps every name the program has asked for, and unknown
// ones only up to MaxKeptSettings in all, so a file padded with junk shrinks back.
#include "platform/files.h"
#include "platform/picture.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

constexpr size_t MaxSettingsBytes = 256 * 1024;   // read; a larger file is read up to here
constexpr size_t MaxKeptSettings = 256;           // lines written back, the program's own first
constexpr long MaxSettingValue = 1000000;         // beyond either sign the line is skipped

namespace {
struct Setting {
    std::string name;
    int value;
    bool known;             // asked for or set by the program in this run
};
std::vector<Setting> settings;                    // in the file's order, then new ones
std::unordered_map<std::string, size_t> byName;   // index into settings
bool settingsRead;
bool settingsChanged;
std::string readFrom;       // the path they were read from: a runner may move the save
}

static std::string SettingsPath()
{
    std::string save = SaveFilePath();
    size_t slash = save.rfind('/');
    return (slash == std::string::npos ? std::string() : save.substr(0, slash + 1)) + "settings.txt";
}

// The file's bytes, at most MaxSettingsBytes of them: a larger file (never written so by
// the game) is read up to its last whole line within the limit, so the names it starts
// with are still found. Empty when there is no file or it cannot be read.
static std::string SettingsText(const std::string &path)
{
    std::vector<uint8_t> bytes;
    int result = ReadFileStart(path.c_str(), bytes, MaxSettingsBytes);
    if (result < 0)
        return {};
    std::string text(bytes.begin(), bytes.end());
    if (result == 1) {
        size_t lastLine = text.find_last_of("\r\n");
        text.resize(lastLine == std::string::npos ? 0 : lastLine + 1);
        fprintf(stderr, "vortane: %s is larger than %zu bytes: only its first lines are read\n", path.c_str(),
                MaxSettingsBytes);
    }
    return text;
}

// The setting of that name, or null.
static Setting *Find(const char *name)
{
    auto at = byName.find(name);
    return at == byName.end() ? nullptr : &settings[at->second];
}

static Setting &Add(const char *name, int value)
{
    byName[name] = settings.size();
    settings.push_back({name, value, false});
    return settings.back();
}

static void ReadSettings()
{
    std::string path = SettingsPath();
    if (settingsRead && path == readFrom)
        return;
    settingsRead = true;
    settingsChanged = false;
    readFrom = path;
    settings.clear();
    byName.clear();
    std::string text = SettingsText(path);
    size_t at = 0;
    while (at < text.size()) {
        // A line ends at LF, CR or CR LF.
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        char name[33];
        long value;
        char extra;
        if (line.size() > 256)
            continue;   // no setting is that long: junk, and not worth scanning
        if (sscanf(line.c_str(), " %32[A-Za-z0-9_] %ld %c", name, &value, &extra) != 2)
            continue;
        if (value < -MaxSettingValue || value > MaxSettingValue)
            continue;
        // The last line of a name wins, as it always has.
        Setting *s = Find(name);
        (s ? *s : Add(name, 0)).value = (int)value;
    }
}

int GetSetting(const char *name, int fallback)
{
    ReadSettings();
    Setting *s = Find(name);
    if (!s)
        return fallback;
    s->known = true;
    return s->value;
}

void SetSetting(const char *name, int value)
{
    ReadSettings();
    Setting *s = Find(name);
    if (!s) {
        s = &Add(name, value);
        settingsChanged = true;
    }
    s->known = true;
    settingsChanged = settingsChanged || s->value != value;
    s->value = value;
}

void SaveSettings()
{
    ReadSettings();
    if (!settingsChanged)
        return;
    std::string text;
    size_t kept = 0;
    for (int known = 1; known >= 0; known--)
        for (const Setting &s : settings)
            if (s.known == (known == 1) && (known || kept < MaxKeptSettings)) {
                text += s.name + " " + std::to_string(s.value) + "\n";
                kept++;
            }
    // A failure is said by the write; the settings stay changed, so the next save catches up.
    if (WriteFileWhole(readFrom.c_str(), text.data(), (int)text.size()) == 0)
        settingsChanged = false;
}

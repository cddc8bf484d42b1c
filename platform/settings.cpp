// settings.cpp -- the player's settings (volume, full screen, furthest stage...): "name value" lines beside the save
//
// The file is "settings.txt" in the save file's folder. It is read once, on first use;
// unknown names are kept and written back, a line that does not read as "name integer"
// is skipped, and a missing or damaged file simply gives every setting its fallback.
#include "platform/files.h"
#include "platform/picture.h"
#include "platform/platform.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
struct Setting {
    std::string name;
    int value;
};
std::vector<Setting> settings;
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

static void ReadSettings()
{
    std::string path = SettingsPath();
    if (settingsRead && path == readFrom)
        return;
    settingsRead = true;
    settingsChanged = false;
    readFrom = path;
    settings.clear();
    std::vector<uint8_t> bytes;
    if (ReadWholeFile(path.c_str(), bytes, 64 * 1024) != 0)
        return;
    std::string text(bytes.begin(), bytes.end());
    size_t at = 0;
    while (at < text.size() && settings.size() < 64) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        char name[33];
        long value;
        char extra;
        if (sscanf(line.c_str(), " %32[A-Za-z0-9_] %ld %c", name, &value, &extra) != 2)
            continue;
        if (value < -1000000 || value > 1000000)
            continue;
        SetSetting(name, (int)value);
    }
    settingsChanged = false;
}

int GetSetting(const char *name, int fallback)
{
    ReadSettings();
    for (const Setting &s : settings)
        if (s.name == name)
            return s.value;
    return fallback;
}

void SetSetting(const char *name, int value)
{
    ReadSettings();
    for (Setting &s : settings)
        if (s.name == name) {
            settingsChanged = settingsChanged || s.value != value;
            s.value = value;
            return;
        }
    settings.push_back({name, value});
    settingsChanged = true;
}

void SaveSettings()
{
    ReadSettings();
    if (!settingsChanged)
        return;
    std::string text;
    for (const Setting &s : settings)
        text += s.name + " " + std::to_string(s.value) + "\n";
    if (WriteFileWhole(readFrom.c_str(), text.data(), (int)text.size()) == 0)
        settingsChanged = false;
}

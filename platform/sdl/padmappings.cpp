// padmappings.cpp -- the pad mapping file (gamecontrollerdb.txt): read once, and only the lines of pads plugged in go to SDL
//
// Handing SDL the whole file costs time that grows faster than the file (every line
// added is compared with every mapping before it): a few MB kept the title away for
// many seconds. The file is read once into a table by pad GUID, and a pad's line is
// given to SDL when the pad is seen, at start-up or when it is plugged in.
#include "platform/picture.h"
#include "platform/sdl/backend.h"

#include <string>
#include <unordered_map>
#include <vector>

constexpr size_t MaxPadMappingBytes = 4u << 20;   // the community file is some 600 KB

namespace {
struct Mapping {
    std::string guid;       // as written in the file
    std::string line;
};
// By GUID with the parts SDL itself may ignore when matching (the name check and the
// version) set to zero; a file's later line for the same GUID wins, as in SDL.
std::unordered_map<std::string, std::vector<Mapping>> mappings;
}

// The GUID as a table key: lower case, with the 16-bit name check (bytes 2 and 3) and the
// version (bytes 12 and 13) zeroed.
static std::string GuidKey(const std::string &guid)
{
    std::string key = guid;
    for (char &c : key)
        c = (char)tolower((unsigned char)c);
    for (size_t at : {4, 5, 6, 7, 24, 25, 26, 27})
        if (at < key.size())
            key[at] = '0';
    return key;
}

static bool IsGuid(const std::string &text)
{
    if (text.size() != 32)
        return false;
    for (char c : text)
        if (!isxdigit((unsigned char)c))
            return false;
    return true;
}

// 1 when the line is meant for this system: it names this platform, or none.
static bool ForThisPlatform(const std::string &line)
{
    size_t at = line.find("platform:");
    if (at == std::string::npos)
        return true;
    size_t end = line.find(',', at);
    std::string named = line.substr(at + 9, end == std::string::npos ? std::string::npos : end - at - 9);
    return named == SDL_GetPlatform();
}

int LoadPadMappings(const char *path)
{
    mappings.clear();
    std::vector<uint8_t> bytes;
    if (ReadWholeFile(path, bytes, MaxPadMappingBytes) != 0)
        return -1;
    int kept = 0;
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = at;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            end++;
        std::string line(bytes.begin() + (long)at, bytes.begin() + (long)end);
        at = end + 1;
        size_t comma = line.find(',');
        if (line.empty() || line[0] == '#' || comma == std::string::npos || !IsGuid(line.substr(0, comma)))
            continue;
        if (!ForThisPlatform(line))
            continue;
        std::string guid = line.substr(0, comma);
        std::vector<Mapping> &same = mappings[GuidKey(guid)];
        bool replaced = false;
        for (Mapping &m : same)
            if (m.guid == guid) {
                m.line = line;
                replaced = true;
            }
        if (!replaced)
            same.push_back({guid, line});
        kept++;
    }
    return kept;
}

const char *PadMappingFor(const char *guid)
{
    auto found = mappings.find(GuidKey(guid));
    if (found == mappings.end())
        return nullptr;
    // The line written for exactly this GUID first, else the last of its family.
    for (const Mapping &m : found->second)
        if (SDL_strcasecmp(m.guid.c_str(), guid) == 0)
            return m.line.c_str();
    return found->second.back().line.c_str();
}

void AddPadMapping(int deviceIndex)
{
    char guid[33];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(deviceIndex), guid, sizeof guid);
    const char *line = PadMappingFor(guid);
    if (line)
        SDL_GameControllerAddMapping(line);
}

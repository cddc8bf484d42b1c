// font.cpp -- the game's fonts: a face found through fontconfig or shipped with the game, its glyphs cached as coverage
//
// Every printable ASCII character is rendered once, when the font is made, into an 8-bit
// coverage bitmap; drawing text then only mixes cached coverage into the back buffer, so
// no glyph is rendered and nothing is allocated while a frame is drawn.
#include "platform/files.h"
#include "platform/picture.h"
#include "platform/platform.h"
#include "platform/raster.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <new>
#include <string>
#include <strings.h>
#include <vector>

namespace {

constexpr int FirstGlyph = 32;       // ' '
constexpr int LastGlyph = 126;       // '~'
constexpr int GlyphCount = LastGlyph - FirstGlyph + 1;
constexpr int MaxFontSize = 512;     // pixels of character height; keeps the cache bounded
constexpr size_t MaxFonts = 1024;

struct Glyph {
    int left = 0;      // ink's left edge from the pen position, pixels
    int top = 0;       // ink's top edge from the character cell's top, pixels
    int width = 0;
    int height = 0;
    int advance = 0;   // pen step to the next character
    size_t offset = 0; // first coverage byte in the font's pool
};

struct Font {
    Glyph glyphs[GlyphCount];
    std::vector<uint8_t> coverage;   // 0..255 per pixel, each glyph's ink box row by row
};

std::vector<Font> fonts;

// Faces the game asks for, and the free look-alikes shipped under data/fonts for a system
// without them: a very heavy wide grotesque and a very heavy condensed one. The look-alikes
// are proportioned differently (Archivo Black's letters are larger for its line, Anton's
// smaller), so a look-alike is sized to the named face's own proportions, in its em units:
// its capitals as tall and its baseline as low in the character cell as the named face's.
// The game's layout (a stage line that just fits the panel) was made with those faces.
struct Substitute {
    const char *face;
    const char *file;
    double ascent, descent, capHeight;   // the named face's, over its em
};
constexpr Substitute substitutes[] = {
    {"Arial Black", "ArchivoBlack-Regular.ttf", 2254 / 2048.0, 634 / 2048.0, 1466 / 2048.0},
    {"Impact", "Anton-Regular.ttf", 2066 / 2048.0, 432 / 2048.0, 1619 / 2048.0},
};

// How the rendered glyphs are placed in the character cell.
struct Fit {
    int baseline;   // from the cell's top, pixels
    int size;       // the cell's height
};

// The system's file for exactly this family, or "" when fontconfig can only offer another
// face: its match always succeeds with some substitute, so the family it returns is checked.
std::string SystemFontFile(const char *face, int weight, int *index)
{
    if (!FcInit())
        return "";
    FcPattern *pattern = FcPatternCreate();
    if (!pattern)
        return "";
    FcPatternAddString(pattern, FC_FAMILY, (const FcChar8 *)face);
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return "";
    std::string file;
    bool sameFamily = false;
    FcChar8 *family = nullptr;
    for (int n = 0; FcPatternGetString(match, FC_FAMILY, n, &family) == FcResultMatch; ++n)
        if (strcasecmp((const char *)family, face) == 0)
            sameFamily = true;
    FcChar8 *path = nullptr;
    if (sameFamily && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        file = (const char *)path;
        if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch)
            *index = 0;
    }
    FcPatternDestroy(match);
    return file;
}

const Substitute *FindSubstitute(const char *face)
{
    for (const Substitute &s : substitutes)
        if (strcasecmp(s.face, face) == 0)
            return &s;
    return nullptr;
}

// Picks the largest point size whose line (ascent plus descent) is at most size pixels:
// the named face itself fills its character cell exactly so.
bool FitLineHeight(TTF_Font *font, int size)
{
    int height = TTF_FontHeight(font);
    if (height <= 0)
        return false;
    int points = std::max(1, size * size / height);
    for (int tries = 0; tries < 64; ++tries) {
        if (TTF_SetFontSize(font, points) != 0)
            return false;
        if (TTF_FontHeight(font) <= size || points == 1)
            break;
        --points;
    }
    for (int tries = 0; tries < 64; ++tries) {
        if (TTF_SetFontSize(font, points + 1) != 0 || TTF_FontHeight(font) > size)
            break;
        ++points;
    }
    return TTF_SetFontSize(font, points) == 0 && TTF_FontHeight(font) <= size;
}

int CapitalHeight(TTF_Font *font)
{
    int minX, maxX, minY, maxY = 0, advance;
    return TTF_GlyphMetrics32(font, 'H', &minX, &maxX, &minY, &maxY, &advance) == 0 ? maxY : 0;
}

// Picks the largest point size whose capitals are at most as tall as the named face's
// would be in a cell of size pixels.
bool FitCapitals(TTF_Font *font, int size, const Substitute &named)
{
    int target = (int)(size * named.capHeight / (named.ascent + named.descent) + 0.5);
    int cap = CapitalHeight(font);
    if (cap <= 0 || target <= 0)
        return false;
    int points = std::max(1, size * target / cap);
    for (int tries = 0; tries < 64; ++tries) {
        if (TTF_SetFontSize(font, points) != 0)
            return false;
        if (CapitalHeight(font) <= target || points == 1)
            break;
        --points;
    }
    for (int tries = 0; tries < 64; ++tries) {
        if (TTF_SetFontSize(font, points + 1) != 0 || CapitalHeight(font) > target)
            break;
        ++points;
    }
    return TTF_SetFontSize(font, points) == 0;
}

// Renders one character and keeps the box of its ink that lies inside the character cell,
// placed against the pen and the cell's top.
bool CacheGlyph(TTF_Font *font, int ch, const Fit &fit, Font &out)
{
    Glyph &g = out.glyphs[ch - FirstGlyph];
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, (Uint32)ch, &minX, &maxX, &minY, &maxY, &advance) != 0)
        return true;    // a character the face lacks draws nothing and takes no room
    g.advance = std::max(0, advance);
    SDL_Surface *rendered = TTF_RenderGlyph32_Blended(font, (Uint32)ch, SDL_Color{255, 255, 255, 255});
    if (!rendered)
        return true;
    SDL_Surface *surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!surface)
        return false;
    // The rendered line puts the pen this far in when the glyph reaches left of it, and its
    // baseline at the font's ascent.
    int penX = std::max(0, -minX);
    int shift = fit.baseline - TTF_FontAscent(font);
    int firstRow = std::max(0, -shift), rows = std::min(surface->h, fit.size - shift);
    int x0 = surface->w, x1 = 0, y0 = rows, y1 = 0;
    auto alphaAt = [surface](int x, int y) {
        return (uint8_t)(((const uint32_t *)((const uint8_t *)surface->pixels + y * surface->pitch))[x] >> 24);
    };
    for (int y = firstRow; y < rows; ++y)
        for (int x = 0; x < surface->w; ++x)
            if (alphaAt(x, y)) {
                x0 = std::min(x0, x); x1 = std::max(x1, x + 1);
                y0 = std::min(y0, y); y1 = std::max(y1, y + 1);
            }
    if (x0 < x1) {
        g.left = x0 - penX;
        g.top = y0 + shift;
        g.width = x1 - x0;
        g.height = y1 - y0;
        g.offset = out.coverage.size();
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                out.coverage.push_back(alphaAt(x, y));
    }
    SDL_FreeSurface(surface);
    return true;
}

// Renders the glyphs of a face, in a cell of size pixels: the named face's own file fills
// its line, a look-alike (named is its entry) takes on the named face's proportions.
bool BuildFont(const std::string &file, int index, int size, const Substitute *named, Font &out)
{
    TTF_Font *font = TTF_OpenFontIndex(file.c_str(), size, index);
    if (!font)
        return false;
    bool ok = named ? FitCapitals(font, size, *named) : FitLineHeight(font, size);
    Fit fit{TTF_FontAscent(font), size};
    if (named)
        fit.baseline = (int)(size * named->ascent / (named->ascent + named->descent) + 0.5);
    for (int ch = FirstGlyph; ok && ch <= LastGlyph; ++ch)
        ok = CacheGlyph(font, ch, fit, out);
    TTF_CloseFont(font);
    return ok;
}

// One glyph's coverage mixed into the screen with its ink box's top-left at (x, y).
void PaintGlyph(long long x, long long y, const Glyph &g, const uint8_t *coverage, uint32_t colour)
{
    long long i0 = std::max(0LL, -x), i1 = std::min((long long)g.width, ScreenWidth - x);
    long long j0 = std::max(0LL, -y), j1 = std::min((long long)g.height, ScreenHeight - y);
    uint32_t alpha = (uint32_t)drawState.alpha;
    NoteScreenWrite(x + i0, y + j0, x + i1, y + j1);
    for (long long j = j0; j < j1; ++j) {
        const uint8_t *cov = coverage + g.offset + j * g.width + i0;
        uint32_t *dst = ScreenBuffer() + (y + j) * ScreenWidth + x + i0;
        for (long long i = 0; i < i1 - i0; ++i) {
            uint32_t c = cov[i];
            if (c == 0)
                continue;
            uint32_t a = alpha == 255 ? c : (c * alpha + 127) / 255;
            dst[i] = a == 255 ? colour : Mix(colour, dst[i], a);
        }
    }
}

} // namespace

int CreateFont(const char *face, int size, int thickness, int type)
{
    (void)type;    // every font of the game is anti-aliased without an edge
    if (!face || size <= 0 || size > MaxFontSize || fonts.size() >= MaxFonts)
        return -1;
    if (!TTF_WasInit() && TTF_Init() != 0)
        return -1;
    int index = 0;
    std::string file = SystemFontFile(face, std::clamp(100 * thickness, 1, 1000), &index);
    const Substitute *named = FindSubstitute(face);
    try {
        Font font;
        if (file.empty() || !BuildFont(file, index, size, nullptr, font)) {
            font = Font();
            if (!named || !BuildFont(std::string(DataFolder()) + "/fonts/" + named->file, 0, size, named, font))
                return -1;
        }
        fonts.push_back(std::move(font));
    } catch (const std::bad_alloc &) {
        return -1;
    }
    return (int)fonts.size() - 1;
}

void DrawText(int x, int y, const char *text, uint32_t colour, int font)
{
    if (!text || font < 0 || (size_t)font >= fonts.size() || drawState.alpha == 0)
        return;
    const Font &f = fonts[(size_t)font];
    colour &= 0xFFFFFF;
    if (!drawState.fullBright)
        colour = Shade(colour);
    long long pen = x;
    for (const char *p = text; *p; ++p) {
        int ch = (unsigned char)*p;
        if (ch < FirstGlyph || ch > LastGlyph)
            continue;
        const Glyph &g = f.glyphs[ch - FirstGlyph];
        // Far past the right edge nothing more can show; stop rather than walk a long string.
        if (pen > ScreenWidth + 2LL * MaxFontSize)
            break;
        if (g.width > 0)
            PaintGlyph(pen + g.left, (long long)y + g.top, g, f.coverage.data(), colour);
        pen += g.advance;
    }
}

void DrawFormattedText(int x, int y, uint32_t colour, int font, const char *format, ...)
{
    if (!format)
        return;
    char line[1024];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n < 0)
        return;
    DrawText(x, y, line, colour, font);
}

void FreeAllFonts()
{
    fonts.clear();
    fonts.shrink_to_fit();
}

int TextWidth(const char *text, int font)
{
    if (!text || font < 0 || (size_t)font >= fonts.size())
        return 0;
    const Font &f = fonts[(size_t)font];
    long long width = 0;
    for (const char *p = text; *p && width < 1 << 20; ++p) {
        int ch = (unsigned char)*p;
        if (ch >= FirstGlyph && ch <= LastGlyph)
            width += f.glyphs[ch - FirstGlyph].advance;
    }
    return (int)width;
}

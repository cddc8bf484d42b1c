// art_sheet.cpp -- putting sprite cells together: finishing a half-size drawing and joining cells into a sheet
#include "tools/lib/art_palette.h"
#include "tools/lib/art_pictures.h"
#include "world/assets.h"

Canvas JoinCells(const std::vector<Canvas> &cells, int sheetIndex)
{
    // With across 3, cells[4] lands at column 1, row 1. Cells not given leave their place in the
    // sheet as a fresh canvas.
    const SheetCut &cut = sheetCuts[sheetIndex];
    int across = cut.across, cellW = cut.cellW, cellH = cut.cellH;
    Canvas sheet(across * cellW, cut.down * cellH);
    for (size_t i = 0; i < cells.size(); ++i)
        Blit(sheet, cells[i], (int)(i % across) * cellW, (int)(i / across) * cellH);
    return sheet;
}

Canvas FinishSprite(Canvas halfSize)
{
    // The outline is added before doubling, so it ends up two pixels wide; halfSize is taken by
    // value, so the caller's canvas is untouched.
    AddOutline(halfSize, pal::Ink);
    return Magnify(halfSize, 2);
}

Canvas SheetFromPair(int kind, const Canvas &first, const Canvas &second)
{
    // With two cells across, this order gives the right-facing pair in row 0 and their mirrors in
    // row 1.
    std::vector<Canvas> cells = {FinishSprite(first), FinishSprite(second), FinishSprite(MirrorSideways(first)),
                                 FinishSprite(MirrorSideways(second))};
    return JoinCells(cells, kind);
}

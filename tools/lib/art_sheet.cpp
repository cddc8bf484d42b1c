// art_sheet.cpp -- putting sprite cells together: finishing a half-size drawing and joining cells into a sheet
#include "tools/lib/art_palette.h"
#include "tools/lib/art_pictures.h"

Canvas JoinCells(const std::vector<Canvas> &cells, int across, int cellW, int cellH)
{
    int down = ((int)cells.size() + across - 1) / across;
    Canvas sheet(across * cellW, down * cellH);
    for (size_t i = 0; i < cells.size(); ++i)
        Blit(sheet, cells[i], (int)(i % across) * cellW, (int)(i / across) * cellH);
    return sheet;
}

Canvas FinishSprite(Canvas halfSize)
{
    AddOutline(halfSize, pal::Ink);
    return Magnify(halfSize, 2);
}

Canvas SheetFromPair(const Canvas &first, const Canvas &second)
{
    std::vector<Canvas> cells = {FinishSprite(first), FinishSprite(second), FinishSprite(MirrorSideways(first)),
                                 FinishSprite(MirrorSideways(second))};
    return JoinCells(cells, 2, 48, 48);
}

// art_pictures.h -- one routine per picture file of the game, each giving the finished pixels
//
// Sprites are painted at half size on pure black (transparent), outlined, then doubled,
// so every picture shares one pixel scale at the game's own 640x480.
#pragma once

#include "tools/lib/art_canvas.h"
#include "world/assets.h"
#include "world/world.h"

// Sprite sheets (art_player.cpp, art_items.cpp, art_enemies.cpp, art_boss.cpp).
Canvas DrawPlayerSheet();          // char0.bmp, 3x4 cells of 48
Canvas DrawFallingKeySheet();      // key1.bmp, 2x2 cells of 48
Canvas DrawFloatingKeySheet();     // key2.bmp
Canvas DrawSwitchSheet();          // item1.bmp
Canvas DrawUltimateSheet();        // item2.bmp
Canvas DrawWalkerSheet();          // enemy1.bmp
Canvas DrawLedgeWalkerSheet();     // enemy2.bmp
Canvas DrawChaserSheet();          // enemy3.bmp
Canvas DrawFlyerSheet();           // enemy4.bmp
Canvas DrawBossSheet();            // boss.dat, 2x2 cells of 64
Canvas DrawStatusItems();          // statusitem.bmp, 3 icons of 30

// Tiles (art_tiles.cpp).
Canvas DrawTileSheet();            // map.bmp, ten opaque tiles of 48

// Blasts and the miss mark (art_blasts.cpp).
Canvas DrawSmallBlasts();          // bomb1.dat, 6x2 of 48
Canvas DrawBossBlasts();           // bomb2.dat, 4x2 of 150x100
Canvas DrawMissMark();             // miss.bmp, 96x96

// Screens (art_panel.cpp, art_title.cpp, art_ending.cpp).
Canvas DrawStatusBackground();          // status.bmp, 160x480
Canvas DrawIcon();                 // icon.png, 64x64
// The same icon at side x side for the desktop's icon theme: whole magnifications of its
// 32-pixel drawing, and an even average of the pixels for the sizes between.
Canvas DrawIconAtSize(int side);
extern const int desktopIconSides[6];   // 16, 32, 48, 64, 128, 256
Canvas DrawTitleLogo();            // title.bmp, 640 wide, black transparent
Canvas DrawTitleBackground();      // tback.bmp, 640x480
Canvas DrawEnding();               // ending.dat, 1400x480

// Lays cells out as the game cuts the sheet (sheetCuts[sheet], world/assets.h): cells[i]
// goes to column i % across, row i / across.
Canvas JoinCells(const std::vector<Canvas> &cells, int sheet);
// A half-size sprite made whole: outlined in ink and doubled.
Canvas FinishSprite(Canvas halfSize);
// A kind's 2x2 sheet from two right-facing half-size frames: row 0 as drawn, row 1 the
// same two mirrored to face left.
Canvas SheetFromPair(int kind, const Canvas &first, const Canvas &second);

// panellayout.h -- where the status panel's shaded boxes lie, shared by the game and the panel's art
#pragma once

// The boxes the panel darkens behind the key row, the flip icons and the two bars, in
// window pixels: left, top, right, bottom, the right and bottom edges excluded. The
// background picture gives these places a flat face, so white text and icons read there.
struct PanelBox {
    int left, top, right, bottom;
};
constexpr PanelBox panelShadedBoxes[4] = {
    {495, 185, 625, 215},   // key icons
    {495, 250, 625, 310},   // flip icons, two rows of six
    {495, 345, 625, 365},   // power bar
    {495, 400, 625, 420},   // ultimate bar
};

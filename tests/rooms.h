// rooms.h -- stage file text for tests: the 20 by 20 stage area, cells set by their grid column and row
//
// Every test that writes a stage file builds it here, so the file's layout (a header of
// "keys charges", then rows 5..24 from the top, each columns 5..24 as one character)
// lives in one place. Cells are named as the world names them: column and row 5..24.
#pragma once

#include <string>
#include <vector>

struct StageText {
    int keys = 0;                   // keysRequired
    int charges = 0;                // gravityCharges
    std::string header;             // when set, written instead of "keys charges"
    std::vector<std::string> rows = std::vector<std::string>(20, std::string(20, '0'));

    // One cell: '0'..'9' tile codes, 'A' the player's start, 'Z' the exit, 'B'..'M' and
    // 'i'..'l' objects (world/stage.cpp). Cells outside 5..24 are ignored.
    StageText &Set(int column, int row, char cell)
    {
        if (column >= 5 && column <= 24 && row >= 5 && row <= 24)
            rows[row - 5][column - 5] = cell;
        return *this;
    }
    // Every cell of the rectangle, corners included.
    StageText &Fill(int column0, int row0, int column1, int row1, char cell)
    {
        for (int c = column0; c <= column1; c++)
            for (int r = row0; r <= row1; r++)
                Set(c, r, cell);
        return *this;
    }
    // A whole row written out from column 5; a shorter text leaves the rest of the row.
    StageText &Row(int row, const std::string &cells)
    {
        for (size_t i = 0; i < cells.size(); i++)
            Set(5 + (int)i, row, cells[i]);
        return *this;
    }
    // A row of blocks from one column to another, by default wall to wall.
    StageText &Floor(int row, int fromColumn = 5, int toColumn = 24) { return Fill(fromColumn, row, toColumn, row, '1'); }
    // The outer ring of blocks: columns and rows 5 and 24.
    StageText &Walled() { return Fill(5, 5, 24, 5, '1').Fill(5, 24, 24, 24, '1').Fill(5, 5, 5, 24, '1').Fill(24, 5, 24, 24, '1'); }

    std::string Text() const
    {
        std::string text = header.empty() ? std::to_string(keys) + " " + std::to_string(charges) : header;
        text += "\n";
        for (const std::string &row : rows)
            text += row + "\n";
        return text;
    }
};

// A stage from rows written out as text, row 5 first; rows not given are walls.
inline StageText StageFromRows(const std::string &header, std::vector<std::string> rows)
{
    rows.resize(20, std::string(20, '1'));
    StageText room;
    room.header = header;
    room.rows = rows;
    return room;
}

// A walled room with the given header numbers.
inline StageText WalledRoom(int keys = 0, int charges = 0)
{
    StageText room;
    room.keys = keys;
    room.charges = charges;
    return room.Walled();
}

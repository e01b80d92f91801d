// What the mission computer's list and the active-missions list share: rows
// one and a half interface lines high, drawn in the interface's list colours,
// and a briefing pane shown light on black. Game thread only.
#pragma once

#include <cstdint>
#include <string_view>

#include "toolbox/Dialogs.h"
#include "toolbox/ListBox.h"

// trunc(1.5 x the interface text size).
int16_t MissionListCellHeight();

// A one-column list of rows (empty) over view, drawn by MissionListCellDraw;
// with a scroll bar it lies right of view. Drawing stays off. Null when the
// list cannot be made.
ListRecord* NewMissionList(const Rect& view, int16_t rows, bool scrollBar);

// The cell routine of both lists: the cell filled in the list highlight or
// background colour and its text in the list text colour.
void MissionListCellDraw(int16_t message, bool selected, const Rect* cellRect, Point cell, int32_t dataOffset,
                         int32_t dataLength, ListRecord* list);

// The row step (1 down, -1 up) rows away from row from among rows 0..filled-1,
// wrapping at both ends; from none (-1) the first or the last row; -1 when
// no row is filled.
int16_t WrappedListRow(int16_t from, int16_t step, int16_t filled);
// The row (-1: nothing) selected, the list drawn, and the row scrolled into
// view.
void SelectListRow(ListRecord* list, int16_t row);

// A text item of a mission dialog: black without a text, else the text
// word-wrapped in the item, light on black.
void DrawMissionTextItem(DialogRecord* dialog, int16_t item, std::string_view text);

// The mouse and keys of a graph window shown by the window front end, passed to the graph's
// document: its points are turned from the window's pixels into the graph's own window pixels.
#pragma once
#include "host/front/front_end.h"

#include <cstdint>
#include <vector>

// Input of graph window `graph` (its number) shown `width` x `height` pixels; whether the
// picture changed.
bool mGraphWindowInput(uint32_t graph, int32_t width, int32_t height, const host::front::ViewInput& input);
// The graph's edit menu at (x, y) of the window (-1, -1 from the keyboard), tracked at the
// screen point of the view's corner plus (x, y).
void mGraphWindowContextMenu(uint32_t graph, int32_t x, int32_t y);
// The view's top-left corner on the screen; false when the window is gone.
bool mGraphWindowViewOrigin(uint32_t graph, int32_t& left, int32_t& top);
// The selected objects of the graph and their boxes in the graph's own window pixels.
std::vector<host::front::WindowModelAccess::GraphObjectBox> mGraphWindowSelection(uint32_t graph);
// The pointer's shape over the graph window (WindowModelAccess::kGraphCursor...), the pointer at
// (x, y) of the window shown `width` x `height` pixels (x or y negative: not over it).
int32_t mGraphWindowCursor(uint32_t graph, int32_t x = -1, int32_t y = -1, int32_t width = 0,
                           int32_t height = 0);
// The scroll bars of graph window `graph`: a response-optimizer plot shows one for its factor
// columns and one for its response rows when there are more than its view shows.
void mGraphWindowScrollBars(uint32_t graph, host::front::WindowModelAccess::GraphScrollBar& horizontal,
                            host::front::WindowModelAccess::GraphScrollBar& vertical);

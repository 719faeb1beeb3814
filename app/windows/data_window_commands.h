// The data window's own toolbar and Editor menu commands: Insert Cells (42060), Insert Rows
// (42065), Insert Columns (42070), Move Columns (42075), Clear Cells (57632), Next Brushed Row
// (42020, F4), Previous Brushed Row (42025, Shift+F4) and Go To (42010, Ctrl+G), acting on the
// current worksheet's data window and its selection. The data window's view routes these ids here.
#pragma once
#include "host/app/cmd_target.h"

#include <array>
#include <cstdint>

inline constexpr std::array<uint32_t, 8> kDataWindowEditCommands = {42060, 42065, 42070, 42075,
                                                                    57632, 42020, 42025, 42010};

void mDataWindowEditCommand(uint32_t id);
void mDataWindowEditUpdate(host::app::CommandUI& ui);

// The texts the programs write before the engine starts (usage, option errors): a text of the
// string table with "%1" replaced by an argument, as UTF-8.
#pragma once
#include <cstdint>
#include <string>

std::string mProgramText(uint32_t id, const std::string& arg = {});

// The file that receives the first half of a full session window.
#pragma once
#include <string>

// Lets the user choose the overflow file, starting from `path` (reduced to its name). False at
// once when the session is not interactive. Without an installed prompt the offered name is
// taken.
bool mChooseOverflowFile(std::string& path);

// The prompt that asks for the name (the file layer's Save Session As prompt); null goes back
// to taking the offered name.
using OverflowFilePrompt = bool (*)(std::string& path);
void mSetOverflowFilePrompt(OverflowFilePrompt prompt);

#pragma once

// The correspondence analysis commands.
void mRegisterCorrespondenceCommands();

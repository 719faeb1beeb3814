// The session commands of links between programs: XDGE (data once), XDAD (open a link), XDRE
// (close it), XDDE (deactivate it), XDAC (activate it), XDPO (poke a range of the current
// worksheet) and XDEX (send an execute string), with the operations they call.
#pragma once
#include "base/types.h"

#include <string>

// The link commands, each read and run at once: XDGE (Get), XDAD (Add), XDRE (Remove), XDDE
// (Deactivate), XDAC (Activate) and XDPO (Poke); and XDEX.
enum class DDELinkOperation { Get, Add, Remove, Deactivate, Activate, Poke };
void mRunDDELinkCommand(DDELinkOperation operation);
void mRunDDEExecuteCommand();

bool mDDEExecuteFromSession(const std::string& server, const std::string& command);
bool mDDEGetDataFromSession(const std::string& server, const std::string& topic, const std::string& item,
                            INT4 merge, INT4 firstRow, INT4 firstColumn, INT4 lastRow, INT4 lastColumn);
bool mDDEPokeFromSession(const std::string& server, const std::string& topic, const std::string& item,
                         INT4 firstRow, INT4 firstColumn, INT4 lastRow, INT4 lastColumn);
bool mDDEOpenLinkFromCommand(const std::string& server, const std::string& topic, const std::string& item,
                             INT4 merge, INT4 firstRow, INT4 firstColumn, INT4 lastRow, INT4 lastColumn,
                             const std::string& commands, INT4 priority, INT4 status, INT4 action);
bool mDDECloseLinkFromCommand(const std::string& server, const std::string& topic, const std::string& item);
bool mDDEFreezeLinkFromCommand(const std::string& server, const std::string& topic, const std::string& item);
bool mDDEActivateLinkFromCommand(const std::string& server, const std::string& topic,
                                 const std::string& item);

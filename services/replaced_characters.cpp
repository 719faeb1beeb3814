#include "services/replaced_characters.h"

#include "host/text/cp1252.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"

#include <cstdint>

bool mQueueReplacedCharacterNote() {
    const int replaced = host::takeReplacedCharacters();
    if (replaced <= 0)
        return false;
    mQueueMessageArgsUnique(g_MessageCollector, MSG_CHARACTERS_REPLACED, MSG_TO_SESSION, NOTE_MSG,
                            {static_cast<int64_t>(replaced)});
    return true;
}

#include "platform/PresenceAsker.h"

// The asker's meta-object, its answered signal among it, is compiled into this
// library, which the program and the presence module both link.

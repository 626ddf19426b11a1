/*
 * Defines the one global record, which its constructor fills with built-in defaults.
 */
#include "platform/globals.h"

_cache_ cache;

/*
 * Defines the one cache object that shell/globals.h declares extern.
 */
#include "shell/globals.h"

_cache_ cache;

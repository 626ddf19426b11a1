/*
 * Defines the global cache that the dialogs and story triggers read.
 */
#include "globals.h"

_cache_ cache;

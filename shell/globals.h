#pragma once
#include "shell/preferences.h"

// The settings and connection record, alive for the whole run.
extern _cache_ cache;

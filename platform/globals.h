#pragma once
#include "platform/preferences.h"

// The settings and connection record, alive for the whole run.
extern _cache_ cache;

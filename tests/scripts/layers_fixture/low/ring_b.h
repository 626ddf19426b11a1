#pragma once
#include "low/ring_c.h"

#pragma once
#include "low/ring_b.h"

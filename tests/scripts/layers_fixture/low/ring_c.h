#pragma once
#include "low/ring_a.h"

#pragma once
#include "low/allowed.h"
#include "high/top.h"

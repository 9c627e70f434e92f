#include "mock/mock_clock.h"

#include "mock/mock_scoring.h"

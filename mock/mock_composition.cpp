#include "mock/mock_composition.h"

#include "core/mock_paper.h"

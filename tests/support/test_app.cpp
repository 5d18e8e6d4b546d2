#include "support/test_app.h"

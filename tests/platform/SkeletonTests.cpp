/*
 * Passes as soon as the test program builds with the platform header.
 */
#include <gtest/gtest.h>
#include "platform/Platform.h"
TEST(Skeleton, Builds) { SUCCEED(); }

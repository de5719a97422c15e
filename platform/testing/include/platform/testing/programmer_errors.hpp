#pragma once

#include "platform/programmer_checks.hpp"

#include <gtest/gtest.h>

// A statement that makes a programmer error: it stops a build with checks, with the error's
// message; other builds run it, and the test goes on to assert the quiet behaviour.
#if QUORVEX_PROGRAMMER_CHECKS
#define EXPECT_PROGRAMMER_ERROR(statement, error)                                                  \
    do {                                                                                           \
        GTEST_FLAG_SET(death_test_style, "threadsafe");                                            \
        EXPECT_DEATH(statement, "programmer error: " error);                                       \
    } while (false)
#else
#define EXPECT_PROGRAMMER_ERROR(statement, error) statement
#endif

// Test helper: a call that stops the compilation with internal error 101.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>

// Runs the call in a death test with the context's messages on standard
// error and expects exit status 1 and the detail code (in hexadecimal).
#define RZQ_STOPS_WITH(context, call, detail)                         \
    EXPECT_EXIT(                                                      \
        {                                                             \
            (context).message_stream = stderr;                        \
            ::dup2(2, 1);                                             \
            call;                                                     \
        },                                                            \
        ::testing::ExitedWithCode(1), "Detailed code=" detail ",")

// The source of the test programs' precompiled headers (ksx_test_pch in tests/CMakeLists.txt): the
// headers themselves are force-included; this file adds nothing of its own.

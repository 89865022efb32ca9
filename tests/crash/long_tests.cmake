# The long mode of the crash tests: run only by `ctest -C Long -L long` (.ci/run), so that the
# default `ctest` stays quick.
add_test(NAME crash_long_sweep CONFIGURATIONS Long
         COMMAND crash_test --gtest_also_run_disabled_tests --gtest_filter=*DISABLED_Long*)
set_tests_properties(crash_long_sweep PROPERTIES LABELS long TIMEOUT 1800)

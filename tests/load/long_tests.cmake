# The long mode of the load test: run only by `ctest -C Long -L long` (.ci/run), so that the
# default `ctest` stays quick.
add_test(NAME several_desks_long CONFIGURATIONS Long
         COMMAND load_test --gtest_also_run_disabled_tests --gtest_filter=*DISABLED_Long*)
set_tests_properties(several_desks_long PROPERTIES LABELS long TIMEOUT 1800)

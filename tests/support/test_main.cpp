// The tests' own main: every suite runs in UTC and with SDL's dummy video and
// audio drivers, whether CTest starts it or someone runs the binary by hand, so
// no test depends on the desk it runs at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
  setenv("TZ", "UTC", 1);
  tzset();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

#pragma once
  #  include <doubles/fake_clock.h>

// The description editor on a console whose scripted keys take a picture of the whole screen
// at every key wait (support::photographing), for tests that compare the screen between keys.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "console/console.h"
#include "console/headless.h"
#include "descedit/descedit.h"
#include "support/moments.h"

namespace descedittest {

class photographed : public ::testing::Test {
 protected:
  using photographer = support::photographing<>;

  void SetUp() override {
    console::reset();
    auto owned = std::make_unique<photographer>();
    camera = owned.get();
    console::set_backend(std::move(owned));
    console::window(1, 1, 80, 25);
    above();
    console::textcolor(7);
    editor.draw();
  }
  void TearDown() override { console::use_headless(); }
  // What stands above the editor's rows before it is drawn; nothing here.
  virtual void above() {}

  photographer* camera = nullptr;
  tdescedit editor;
};

}  // namespace descedittest

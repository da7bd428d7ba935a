#pragma once

#include "kestrel/navigation/ModalViewScreen.h"
#include "kestrel/navigation/ViewScreen.h"

#include <string>
#include <vector>

namespace kestrel::test {

// A screen that keeps a record of what the navigator did to it.
template <class Base>
class ScreenProbe : public Base {
public:
    void create() override {
        Base::create();
        ++creates;
    }
    void dispose() override {
        Base::dispose();
        ++disposes;
    }
    void show(const std::string& action) override {
        shows.push_back(action);
        Base::show(action);
    }
    void hide(const std::string& action) override {
        hides.push_back(action);
        Base::hide(action);
    }
    void onPause() override { resumed = false; }
    void onResume() override { resumed = true; }

    // Taps reach it, and it was told so.
    bool enabled() const { return resumed && this->mouseEnabled() && this->mouseChildren(); }
    bool inLayer() const { return this->parent() != nullptr; }

    int creates = 0;
    int disposes = 0;
    std::vector<std::string> shows;
    std::vector<std::string> hides;
    bool resumed = false;
};

class RootScreen final : public ScreenProbe<ViewScreen> {};
class ScreenA final : public ScreenProbe<ViewScreen> {};
class ScreenB final : public ScreenProbe<ViewScreen> {};
class ScreenC final : public ScreenProbe<ViewScreen> {};
class Overlay final : public ScreenProbe<ModalViewScreen> {};

// Goes for good once covered, as an intro does.
class Splash final : public ScreenProbe<ViewScreen> {
public:
    void create() override {
        ScreenProbe::create();
        _historyEnabled = false;
    }
};

}  // namespace kestrel::test

// The demo caller's dialogs: each file registers the ones it shows.
#pragma once

#include <functional>
#include <vector>

struct Demo {
    const wchar_t* name;
    const wchar_t* what;
    std::function<void()> run;
};

std::vector<Demo>& Demos();

// Registers a demo at start-up: static const DemoRegistration r{{L"name", L"what", [] { ... }}};
struct DemoRegistration {
    explicit DemoRegistration(Demo demo) { Demos().push_back(std::move(demo)); }
};

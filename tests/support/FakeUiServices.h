#pragma once
// Scripted UiServices for tests: records every call and answers dialogs from queues; a dialog
// with no queued answer is a test failure.

#include "core/app/HeadlessUiServices.h"

namespace quorvex::testing {

class FakeUiServices : public HeadlessUiServices {
public:
    FakeUiServices() : HeadlessUiServices(/*strict=*/true) {}
};

}  // namespace quorvex::testing

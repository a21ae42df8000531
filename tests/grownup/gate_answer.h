#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "grownup/parent_auth.h"
#include "grownup/parent_gate_builder.h"

namespace bw::testing {

// For fixtures (over ShellTest) whose tests get past the parental gate as a grown-up does.
template <class Base>
class PassesTheGate : public Base {
  protected:
    ParentAuth& gate() { return *dynamic_cast<ParentAuth*>(this->central().ParentAuth()); }

    // Once the gate has settled open: reads the words a moment, taps the numbers in order and
    // sees the gate close.
    void answerGate() {
        ASSERT_TRUE(this->stepUntil([&] { return gate().isOpen() && !gate().locked(); }));
        this->stepSeconds(1.5);  // a grown-up reads the words
        GameObject* pad = gate().popUp->find(gate_names::kNumberPad);
        for (int index : std::vector<int>(gate().challenge()))
            this->tap(this->centreOf(*pad->child(index)));
        this->stepSeconds(0.6);
        ASSERT_FALSE(gate().gameObject().activeSelf());
    }
};

}  // namespace bw::testing

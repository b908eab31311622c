#pragma once
// Counts how many of its kind are alive: put one in a coroutine to see that
// destroying the frame destroyed its locals.

namespace engine::testing {

class Probe {
public:
    explicit Probe(int& alive) : alive_(&alive) { ++*alive_; }
    Probe(const Probe& other) : alive_(other.alive_) { ++*alive_; }
    Probe& operator=(const Probe&) = delete;
    ~Probe() { --*alive_; }

private:
    int* alive_;
};

}  // namespace engine::testing

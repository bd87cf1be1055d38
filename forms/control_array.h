// control_array.h: controls that share one set of event handlers, told apart by their index.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/backend.h"
#include "forms/keys.h"

namespace forms {

class Form;

template <typename T>
class ControlArray {
 public:
  // Makes `count` controls; make(index) returns the constructor arguments' result for each.
  template <typename Make>
  ControlArray(int count, Make make) {
    for (int i = 0; i < count; ++i) {
      items_.push_back(make(i));
      const auto index = static_cast<std::int16_t>(i);
      items_.back()->Click = [this, index] {
        if (Click) Click(index);
      };
      items_.back()->KeyDown = [this, index](KeyCode& keyCode, std::int16_t shift) {
        if (KeyDown) KeyDown(index, keyCode, shift);
      };
    }
  }
  ControlArray(const ControlArray&) = delete;
  ControlArray& operator=(const ControlArray&) = delete;

  // 0 <= index < size(); any other index stops the program with a message, never reads
  // past the array.
  T& operator[](int index) { return *items_[checked(index)]; }
  const T& operator[](int index) const { return *items_[checked(index)]; }
  int size() const { return static_cast<int>(items_.size()); }

  // Presents the controls to assistive technology as one group with this name, whose controls
  // take the arrow keys themselves (backend::createGroupPeer). Once.
  void SetAccessibleName(const std::string& name) {
    std::vector<ControlPeer*> peers;
    for (const auto& item : items_) peers.push_back(&item->peer());
    group_ = backend::createGroupPeer(peers, name);
    group_->setDescription(description_);
  }
  // What assistive technology tells of the group as a whole; a change only is passed on.
  void SetAccessibleDescription(std::string description) {
    if (description == description_) return;
    description_ = std::move(description);
    if (group_) group_->setDescription(description_);
  }

  std::function<void(std::int16_t index)> Click;
  std::function<void(std::int16_t index, KeyCode& keyCode, std::int16_t shift)> KeyDown;

 private:
  std::size_t checked(int index) const {
    if (index < 0 || index >= size()) {
      std::fprintf(stderr, "Control array index %d out of range 0..%d\n", index, size() - 1);
      std::abort();
    }
    return static_cast<std::size_t>(index);
  }

  std::vector<std::unique_ptr<T>> items_;
  std::unique_ptr<GroupPeer> group_;  // destroyed before the members
  std::string description_;
};

}  // namespace forms

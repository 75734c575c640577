#pragma once

#include <optional>
#include <string>

namespace mw {

// Where a drop-down bar (DropDownListView) takes its sections and choices.
// The answers that may be withheld are optional: nullopt means the data
// source does not give them.
class DropDownChooseDataSource {
  public:
    virtual ~DropDownChooseDataSource() = default;
    // The number of sections; a bar is made only with an answer above 0.
    virtual std::optional<int> numberOfSections() { return std::nullopt; }
    virtual int numberOfRowsInSection(int section) = 0;
    // The text of choice `index` of `section`. Without an answer the
    // sections start as "--" and the choices show no text.
    virtual std::optional<std::string> titleInSection(int /*section*/, int /*index*/) { return std::nullopt; }
    // The choice whose text the section shows at first.
    virtual int defaultShowSection(int section) = 0;
};

// Hears what the user chose in a drop-down bar.
class DropDownChooseDelegate {
  public:
    virtual ~DropDownChooseDelegate() = default;
    virtual void chooseAtSection(int section, int index) = 0;
};

}  // namespace mw

#pragma once
// A scroll bar: arrows at both ends, a page area and a thumb that stands for a value within
// a range. A bar one column wide is vertical, any other bar horizontal. When its value
// changes it tells its owner with the broadcast cmScrollBarChanged (info: the bar), so the
// view it serves can follow.

#include <functional>
#include <string_view>

#include "tui/views/view.h"

namespace tui {

class ScrollBar : public View {
 public:
  explicit ScrollBar(const Rect& bounds);

  bool vertical() const { return width() == 1; }
  int value() const { return value_; }
  int minValue() const { return min_; }
  int maxValue() const { return max_; }
  int pageStep() const { return pageStep_; }
  int arrowStep() const { return arrowStep_; }

  // Sets all parameters at once. A max below min is taken as min; the value is clamped into
  // [min, max]. When the value changes, valueChanged() runs.
  void setParams(int value, int min, int max, int pageStep, int arrowStep);
  void setValue(int value) { setParams(value, min_, max_, pageStep_, arrowStep_); }
  void setRange(int min, int max) { setParams(value_, min, max, pageStep_, arrowStep_); }
  void setStep(int pageStep, int arrowStep) { setParams(value_, min_, max_, pageStep, arrowStep); }

  // Called after every change of the value, also after the view it serves moved it: by
  // default it broadcasts cmScrollBarChanged to the owner and calls onChange.
  virtual void valueChanged();
  std::function<void(ScrollBar&)> onChange;

  // The position of the thumb along the bar, counted from the first arrow (0); 1 when the
  // range is empty.
  int thumbPos() const;

  void draw(Canvas& c) override;
  // Mouse: arrows step by arrowStep, the page areas by pageStep, the thumb drags, the
  // wheel moves three arrow steps. Keys: only with ofPostProcess while the owner is active
  // (see the key table in scroll_bar.cpp); a key used is cleared.
  void handleEvent(Event& e) override;
  // 1 page area, 2 arrows, 3 thumb.
  std::string_view palette() const override;

 private:
  int length() const { return vertical() ? height() : width(); }
  // Sets `target` to the new value for a key of this bar's direction; false for other keys.
  bool keyTarget(const Event& e, int& target) const;
  void dragThumb();

  int value_ = 0;
  int min_ = 0;
  int max_ = 0;
  int pageStep_ = 1;
  int arrowStep_ = 1;
};

}  // namespace tui

#pragma once
// Static text: wrapped at blanks to the view's width; a word longer than a row (a path) breaks
// after its last "/" that fits, else at the width. Character 13 ends a line and character 3 at
// the start of a line centres it, unless the text is shown literally.

#include <string>
#include <vector>

#include "tui/views/view.h"

namespace tui {

class StaticText : public View {
 public:
  StaticText(const Rect& bounds, std::string text, bool literal = false);

  const std::string& text() const { return text_; }
  void setText(std::string text);

  // The rows the text takes at `width` columns: each row's bytes, centred rows already
  // shifted right by their leading blanks.
  static std::vector<std::string> layout(std::string_view text, int width, bool literal);

  void draw(Canvas& c) override;
  std::string_view palette() const override;

 private:
  std::string text_;
  bool literal_;
};

}  // namespace tui
